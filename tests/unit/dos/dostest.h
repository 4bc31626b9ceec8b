/*
 * dostest.h --
 *
 *	Fixture of the control-program tests: a scratch directory mapped as
 *	drive D: (HPFS, case-insensitive) and another as drive E: (EXT2FS,
 *	case-sensitive), with D: the current drive.
 */

#ifndef DOSTEST_H
#define DOSTEST_H

#include "os2.h"
#include "os2host.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

/* SetUp turns the environment settings into the drive table and TearDown reverses it, so a test
   may change the settings or the working directory freely as long as it calls Os2HostResetDrives
   after doing so. */
class DriveTest : public ::testing::Test {
protected:
    std::string dDir, eDir;

    void SetUp() override
    {
        char saved[PATH_MAX];
        ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
        savedCwd = saved;
        dDir = makeScratch();
        eDir = makeScratch();
        /* The lower-case "e" and "ext2fs" are deliberate input: tests still reach this drive as E:
           and read its type back as EXT2FS. */
        setenv("OS2_DRIVES", ("D=" + dDir + ";e=" + eDir).c_str(), 1);
        setenv("OS2_FS", "D=HPFS;E=ext2fs", 1);
        Os2HostResetDrives();
        /* Drives count from A: as 1, so 4 is D:. */
        ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
    }

    void TearDown() override
    {
        /* The process must leave the scratch tree before that tree is removed. */
        ASSERT_EQ(chdir(savedCwd.c_str()), 0);
        unsetenv("OS2_DRIVES");
        unsetenv("OS2_FS");
        Os2HostResetDrives();
        std::filesystem::permissions(dDir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dDir);
        std::filesystem::remove_all(eDir);
    }

    static std::string makeScratch()
    {
        char pattern[] = "/tmp/dostestXXXXXX";
        const char *made = mkdtemp(pattern);
        /* Resolving symbolic links here lets tests compare these paths with what getcwd returns. */
        return made ? std::filesystem::canonical(made).string() : std::string();
    }

    static void writeFile(const std::string &path, const std::string &text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string readFile(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string savedCwd;
};

#endif /* DOSTEST_H */
