/*
 * nametest.h --
 *
 *	Fixture of the tests of names on a drive that ignores case: the
 *	directory D:\dir, the full name and the status the system gives of a
 *	name, and an exclusive create.  Changes of another process are made
 *	straight on the host.
 */

#ifndef NAMETEST_H
#define NAMETEST_H

#include "dostest.h"

class NameTest : public DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        std::filesystem::create_directories(dDir + "/dir");
    }

    /* The full name the system gives, with the stored case. */
    std::string fullName(const char *name)
    {
        char full[CCHMAXPATH];
        if (DosQueryPathInfo(name, FIL_QUERYFULLNAME, full, sizeof full) != NO_ERROR) {
            return "?";
        }
        return full;
    }

    APIRET status(const char *name)
    {
        FILESTATUS3 info;
        return DosQueryPathInfo(name, FIL_STANDARD, &info, sizeof info);
    }

    APIRET create(const char *name)
    {
        HFILE file;
        ULONG action;
        APIRET rc = DosOpen(name, &file, &action, 0, FILE_NORMAL,
            OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
            OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr);
        if (rc == NO_ERROR) {
            DosClose(file);
        }
        return rc;
    }
};

#endif /* NAMETEST_H */
