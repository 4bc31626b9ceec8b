// The math-error hook: what it does with the counter set and unset, that
// the shell program refers to it, and that Tcl's expressions do without it.

#include "tclOS2Port.h"

#include <algorithm>
#include <elf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct CounterCase {
    int inProgress;
    int handled;
    int errnoAfter;
};

class MathHook : public testing::TestWithParam<CounterCase> {
protected:
    void TearDown() override
    {
	tcl_MathInProgress = 0;
    }
};

TEST_P(MathHook, ReportsRangeOnlyWhileAMathFunctionRuns)
{
    const CounterCase &c = GetParam();
    TclOS2MathException record = {1, "exp", 1000.0, 0.0, 0.0};

    tcl_MathInProgress = c.inProgress;
    errno = EDOM;
    EXPECT_EQ(_matherr(&record), c.handled);
    EXPECT_EQ(errno, c.errnoAfter);
    errno = EDOM;
    EXPECT_EQ(_matherr(nullptr), c.handled) << "the record is not read";
    EXPECT_EQ(errno, c.errnoAfter);
}

INSTANTIATE_TEST_SUITE_P(Counter, MathHook, testing::Values(
    CounterCase{0, 0, EDOM},
    CounterCase{1, 1, ERANGE},
    CounterCase{3, 1, ERANGE},
    CounterCase{-1, 1, ERANGE}));

/*
 * The names of the undefined symbols in an ELF file's dynamic symbol
 * table: what it binds when it is loaded.
 */

std::vector<std::string>
ImportedSymbols(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> image((std::istreambuf_iterator<char>(in)),
	    std::istreambuf_iterator<char>());
    std::vector<std::string> names;

    if (image.size() < sizeof(Elf64_Ehdr)) {
	return names;
    }
    const Elf64_Ehdr *header = (const Elf64_Ehdr *) image.data();
    if (header->e_shoff + (size_t) header->e_shnum * sizeof(Elf64_Shdr)
	    > image.size()) {
	return names;
    }
    const Elf64_Shdr *sections =
	    (const Elf64_Shdr *) (image.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; i++) {
	if (sections[i].sh_type != SHT_DYNSYM
		|| sections[i].sh_link >= header->e_shnum) {
	    continue;
	}
	const Elf64_Shdr &strings = sections[sections[i].sh_link];
	const Elf64_Sym *symbols =
		(const Elf64_Sym *) (image.data() + sections[i].sh_offset);
	size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
	for (size_t j = 0; j < count; j++) {
	    if (symbols[j].st_shndx == SHN_UNDEF && symbols[j].st_name != 0) {
		names.push_back(image.data() + strings.sh_offset
			+ symbols[j].st_name);
	    }
	}
    }
    return names;
}

TEST(MathHookExport, TheShellBindsItWhenLoaded)
{
    std::vector<std::string> imported = ImportedSymbols(
	    std::string(getenv("OS2_TEST_BIN")) + "/quelmor");

    ASSERT_FALSE(imported.empty());
    EXPECT_NE(std::find(imported.begin(), imported.end(), "_matherr"),
	    imported.end());
}

/*
 * Tcl's expression code checks the math functions' results itself and
 * never raises the counter: domain errors are its own, overflow is Inf.
 */

TEST(MathHookExport, ExpressionsReportErrorsWithoutTheHook)
{
    Tcl_FindExecutable("test_korvix");
    Tcl_Interp *interp = Tcl_CreateInterp();
    const struct {
	const char *expression;
	int code;
	const char *result;
    } cases[] = {
	{"expr {sqrt(-1)}", TCL_ERROR,
	    "domain error: argument not in valid range"},
	{"expr {exp(1000)}", TCL_OK, "Inf"},
	{"expr {log(0)}", TCL_OK, "-Inf"},
    };

    for (const auto &c : cases) {
	EXPECT_EQ(Tcl_Eval(interp, c.expression), c.code) << c.expression;
	EXPECT_STREQ(Tcl_GetStringResult(interp), c.result) << c.expression;
	EXPECT_EQ(tcl_MathInProgress, 0);
    }
    Tcl_DeleteInterp(interp);
}

} // namespace
