/*
 * dossearch.cpp --
 *
 *	Rules about names that several parts of the system follow: how a
 *	search list (PATH, LIBPATH, OS2_LIBPATH) is split, whether in OS/2
 *	form or in host form, and which names a program name may stand for.
 *	The library and the command interpreter CMD both compile this file.
 */

#include "dosint.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace os2dos {

/* An element that begins with a drive ("D:") ends only at ';', so that
   its colon is not taken for a host separator; any other element ends at
   ';' or ':'.  Empty elements are dropped. */
std::vector<std::string> SplitSearchList(const char *list)
{
    std::vector<std::string> dirs;
    std::string text = list != nullptr ? list : "";
    std::string::size_type start = 0;
    while (start <= text.size()) {
        bool hasDrive = text.size() > start + 1 && text[start + 1] == ':' &&
            isalpha(static_cast<unsigned char>(text[start]));
        std::string::size_type end = text.find_first_of(hasDrive ? ";" : ";:", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            dirs.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return dirs;
}

bool HasExtension(const std::string &name)
{
    std::string::size_type dot = name.find_last_of('.');
    std::string::size_type separator = name.find_last_of("\\/:");
    return dot != std::string::npos && (separator == std::string::npos || dot > separator);
}

bool EndsWithNoCase(const std::string &text, const char *tail)
{
    size_t n = strlen(tail);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, tail) == 0;
}

bool EndsWithExe(const std::string &name)
{
    return name.size() > 4 && EndsWithNoCase(name, ".EXE");
}

} // namespace os2dos
