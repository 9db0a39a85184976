// Drives, current directories and the mapping between platform and host paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/kernel/kernel.h"
#include "tests/support/platform/temp_dir.h"

namespace {

using pmtest::TempDrives;

// Exercises the drive calls against temporary host directories that stand for drives. Drive
// numbers count from 1 for A, and 0 means the current drive, which is what this helper asks for by
// default. The kernel keeps one current drive and a current directory for each drive, so the steps
// within a test build on one another. The later fixture also changes the process's working
// directory and environment, from which start-up reads its settings, and puts both back.
std::string current_directory(int drive = 0) {
    char buf[256];
    if (!pm::query_current_directory(drive, buf, sizeof buf)) return "<failed>";
    return buf;
}

// C holds two directory trees and a file, D a single directory. Host names are given in mixed case
// on purpose, as several tests look them up in another case.
class Drives : public ::testing::Test {
  protected:
    void SetUp() override {
        drives.c.make_dir("SUB/DEEP");
        drives.c.make_dir("Mixed Case");
        drives.c.write("FILE.TXT", "x");
        drives.d.make_dir("DATA");
        drives.configure();
    }
    TempDrives drives;
};

TEST_F(Drives, SelectionAndTheDriveMap) {
    EXPECT_EQ(pm::query_current_disk(), TempDrives::kC);
    // Drive n has bit n - 1, so C, D and Q, numbers 3, 4 and 17, set bits 2, 3 and 16. Q counts
    // although it is not ready.
    EXPECT_EQ(pm::query_drive_map(), (1u << 2) | (1u << 3) | (1u << 16));
    // Valid numbers run from 1 to 26, which rules out 0, 27 and -1. R and A, number 1, are in
    // range but not in the map.
    struct Case {
        int drive;
        bool ok;
    } cases[] = {{TempDrives::kD, true},
                 {TempDrives::kQ, true},  // not ready, yet selectable
                 {TempDrives::kR, false},
                 {0, false},
                 {27, false},
                 {-1, false},
                 {1, false}};
    for (const Case& c : cases) {
        // Starting from C each time shows that a refused selection leaves the current drive as it
        // was.
        pm::select_disk(TempDrives::kC);
        EXPECT_EQ(pm::select_disk(c.drive), c.ok) << c.drive;
        EXPECT_EQ(pm::query_current_disk(), c.ok ? c.drive : TempDrives::kC) << c.drive;
    }
}

TEST_F(Drives, ANotReadyDriveCannotBeQueriedEnteredOrSearched) {
    // Selecting Q succeeds, so the calls below that name no drive are aimed at it.
    ASSERT_TRUE(pm::select_disk(TempDrives::kQ));
    char buf[64];
    EXPECT_FALSE(pm::query_current_directory(0, buf, sizeof buf));
    EXPECT_FALSE(pm::query_current_directory(TempDrives::kQ, buf, sizeof buf));
    EXPECT_FALSE(pm::change_directory("\\"));
    EXPECT_FALSE(pm::change_directory("Q:\\"));
    pm::DirEntry e;
    EXPECT_EQ(pm::find_first("*.*", 0x17, &e), pm::kNoSearch);
    EXPECT_EQ(pm::open_file("Q:\\FILE.TXT"), pm::kNoFile);
    // The other drives are untouched by it.
    EXPECT_EQ(current_directory(TempDrives::kC), "");
    EXPECT_FALSE(pm::query_current_directory(TempDrives::kR, buf, sizeof buf));
}

TEST_F(Drives, ChangeDirectory) {
    // The steps run in order, each from where the last one ended. A refused step leaves the
    // directory unchanged, and an accepted one is reported in the host's spelling, so "sub\deep"
    // becomes "SUB\DEEP". A file followed by ".." is refused too, because each component on the
    // way has to be a directory.
    struct Step {
        const char* path;
        bool ok;
        const char* after;  // C's current directory afterwards
    } steps[] = {
        {"SUB", true, "SUB"},
        {"..", true, ""},
        {"..", false, ""},  // never above the root
        {"sub\\deep", true, "SUB\\DEEP"},
        {"..\\..\\SUB", true, "SUB"},
        {"\\", true, ""},
        {"\\SUB\\DEEP\\", true, "SUB\\DEEP"},
        {"\\..", false, "SUB\\DEEP"},
        {".", true, "SUB\\DEEP"},
        {"C:..", true, "SUB"},
        {"c:\\mixed case", true, "Mixed Case"},
        {"\\FILE.TXT", false, "Mixed Case"},  // a file is no directory
        {"\\NOSUCH", false, "Mixed Case"},
        {"\\FILE.TXT\\..", false, "Mixed Case"},
        {"", false, "Mixed Case"},
        {"R:\\", false, "Mixed Case"},
        {"1:\\", false, "Mixed Case"},
        {"\\SUB\\DEEP\\..\\..\\..", false, "Mixed Case"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(pm::change_directory(s.path), s.ok) << s.path;
        EXPECT_EQ(current_directory(), s.after) << s.path;
    }
}

TEST_F(Drives, EachDriveKeepsItsOwnDirectory) {
    ASSERT_TRUE(pm::change_directory("SUB"));
    ASSERT_TRUE(pm::change_directory("d:data"));  // changes D's directory, D stays unselected
    EXPECT_EQ(pm::query_current_disk(), TempDrives::kC);
    EXPECT_EQ(current_directory(TempDrives::kD), "DATA");
    EXPECT_EQ(current_directory(), "SUB");
    ASSERT_TRUE(pm::select_disk(TempDrives::kD));
    EXPECT_EQ(current_directory(), "DATA");
    ASSERT_TRUE(pm::change_directory(".."));
    EXPECT_EQ(current_directory(TempDrives::kD), "");
    EXPECT_EQ(current_directory(TempDrives::kC), "SUB");
}

// The size has to include the terminating null, so 8 characters need 9 bytes and the empty root
// needs 1. When 8 bytes are offered the buffer is left as an empty string, not as a cut-off path.
TEST_F(Drives, QueryFailsWhenTheDirectoryDoesNotFit) {
    ASSERT_TRUE(pm::change_directory("\\SUB\\DEEP"));  // "SUB\DEEP": 8 characters
    char buf[16] = "untouched";
    EXPECT_FALSE(pm::query_current_directory(0, buf, 8));
    EXPECT_STREQ(buf, "");
    EXPECT_TRUE(pm::query_current_directory(0, buf, 9));
    EXPECT_STREQ(buf, "SUB\\DEEP");
    pm::change_directory("\\");
    EXPECT_TRUE(pm::query_current_directory(0, buf, 1));  // the root is the empty text
    EXPECT_FALSE(pm::query_current_directory(0, buf, 0));
}

// An exact host name wins over one that differs in case. For "mixed.txt" both files match apart
// from case, and "MIXED.TXT" is taken because capital letters sort before small ones in byte
// order. Bytes 0x82 and 0x90 are the small and capital e with acute accent in code page 850, so
// both reach the UTF-8 name.
TEST_F(Drives, ComponentsMatchWithoutRegardToCaseExactFirst) {
    drives.c.write("Mixed.txt", "mixed");
    drives.c.write("MIXED.TXT", "upper");
    drives.c.write("caf\xC3\xA9.txt", "cafe");  // UTF-8 on the host
    drives.c.write("\xE6\x97\xA5.txt", "sun");  // no such character in the code page
    struct Case {
        const char* path;
        const char* content;  // nullptr: does not open
    } cases[] = {
        {"Mixed.txt", "mixed"},
        {"MIXED.TXT", "upper"},
        {"mixed.txt", "upper"},  // no exact match: the smallest host name of the equal ones
        {"C:\\CAF\x82.TXT", "cafe"},
        {"C:\\CAF\x90.TXT", "cafe"},  // the accented capital folds too
        {"\xA8.TXT", "sun"},          // the name as listed, with its substitute
        {"sub\\..\\FILE.TXT", "x"},
        {"..\\FILE.TXT", nullptr},
        {"NOSUCH.TXT", nullptr},
        {"SUB\\NOSUCH\\..\\..\\FILE.TXT", nullptr},  // every directory on the way has to exist
        {"a/b", nullptr},
    };
    for (const Case& c : cases) {
        pm::FileHandle f = pm::open_file(c.path);
        if (!c.content) {
            EXPECT_EQ(f, pm::kNoFile) << c.path;
            continue;
        }
        ASSERT_NE(f, pm::kNoFile) << c.path;
        // The buffer starts zeroed and one byte is held back from the read, so the content always
        // ends in a null for the comparison.
        char buf[16] = {};
        pm::read_file(f, buf, sizeof buf - 1);
        EXPECT_STREQ(buf, c.content) << c.path;
        pm::close_file(f);
    }
}

// Components found on the host take the host's spelling, so "sub\deep" gives "SUB/DEEP". Climbing
// above the root fails, as does a drive that is unknown or not ready.
TEST_F(Drives, PlatformToHostPath) {
    char out[PATH_MAX];
    struct Case {
        const char* path;
        std::string host;  // empty: fails
    } cases[] = {
        {"C:\\sub\\deep", drives.c.at("SUB/DEEP")},
        {"\\FILE.TXT", drives.c.at("FILE.TXT")},
        {"D:DATA\\new.txt", drives.d.at("DATA/new.txt")},  // what does not exist stays as written
        {"C:\\caf\x82", drives.c.at("caf\xC3\xA9")},
        {"C:\\", drives.c.path()},
        {"C:\\..", ""},
        {"R:\\X", ""},
        {"Q:\\X", ""},
    };
    for (const Case& c : cases) {
        bool ok = pm::platform_to_host_path(c.path, out, sizeof out);
        EXPECT_EQ(ok, !c.host.empty()) << c.path;
        if (ok) {
            EXPECT_EQ(std::string(out), c.host) << c.path;
        }
    }
    // The size passed equals the length of the host path, which leaves no room for the terminating
    // null.
    EXPECT_FALSE(pm::platform_to_host_path("C:\\FILE.TXT", out, drives.c.at("FILE.TXT").size()));
}

TEST_F(Drives, HostArgumentsBecomePlatformPaths) {
    const std::string c = drives.c.path();
    drives.configure("E=" + c + "/nested");  // E's directory lies inside C's
    struct Case {
        std::string arg;
        std::string path;
    } cases[] = {
        {c + "/etc/hosts", "C:\\etc\\hosts"},
        {c + "/nested/a.txt", "E:\\a.txt"},  // the longest match wins
        {c + "/nested", "E:\\"},
        {c + "/nestedx/a", "C:\\nestedx\\a"},  // whole components only
        {c + "//x/./y/../z.txt", "C:\\x\\z.txt"},
        {c + "/dir/", "C:\\dir\\"},
        {c + "/caf\xC3\xA9", "C:\\caf\x82"},
        {"/elsewhere/entirely", "/elsewhere/entirely"},  // no drive holds it
        // Relative arguments: host_names_test.cpp, against a working directory of its own.
        {"", ""},
    };
    for (const Case& cs : cases) {
        char out[256];
        pm::host_argument_to_path(cs.arg.c_str(), out, sizeof out);
        EXPECT_EQ(std::string(out), cs.path) << cs.arg;
    }
    // A form that does not fit is not cut into a path that names another file: the argument
    // as given, for the message, is.
    char small[8];
    EXPECT_FALSE(pm::host_argument_to_path((c + "/etc/hosts").c_str(), small, sizeof small));
    EXPECT_EQ(std::string(small), c.substr(0, 7));
}

// With C placed on the host root, each absolute host path lies on C, and "/" itself becomes the
// root with its backslash kept.
TEST_F(Drives, DefaultDriveIsTheHostRoot) {
    pm::kernel_configure("C=/", 3, "");
    char out[64];
    pm::host_argument_to_path("/etc/hosts", out, sizeof out);
    EXPECT_STREQ(out, "C:\\etc\\hosts");
    pm::host_argument_to_path("/", out, sizeof out);
    EXPECT_STREQ(out, "C:\\");
    EXPECT_EQ(pm::query_drive_map(), 1u << 2);
}

// Entries are separated by semicolons, and spaces before a letter do not matter. Empty entries,
// "junk" without an equals sign, "9" which is no letter, and "=x" with nothing before the sign are
// passed over without disturbing the good ones around them.
TEST_F(Drives, ConfigurationReadsLettersInEitherCaseAndSkipsBadEntries) {
    std::string drive_map =
        "  c=" + drives.c.path() + ";;junk;9=/tmp;=x;d=" + drives.d.path() + ";";
    pm::kernel_configure(drive_map.c_str(), 4, "DATA");
    EXPECT_EQ(pm::query_drive_map(), (1u << 2) | (1u << 3));
    EXPECT_EQ(pm::query_current_disk(), 4);
    EXPECT_EQ(current_directory(), "DATA");
    pm::kernel_configure(drive_map.c_str(), 4, "NOSUCH");  // an unknown directory: the root
    EXPECT_EQ(current_directory(), "");
    pm::kernel_configure(drive_map.c_str(), 20, "");  // an unknown drive: the first one
    EXPECT_EQ(pm::query_current_disk(), 3);
}

// Start-up takes the current place from the host working directory and the map from the
// environment.
class KernelStart : public Drives {
  protected:
    // The working directory and the environment belong to the whole process, so both are
    // remembered here, before a test changes them.
    void SetUp() override {
        Drives::SetUp();
        char buf[PATH_MAX];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        saved_cwd = buf;
        const char* env = std::getenv("PAGREL_DRIVES");
        // Kept apart from the text, because a variable that is set but empty must be told from one
        // that is not set.
        had_env = env != nullptr;
        // The text is copied, since the pointer from getenv may no longer be valid after the
        // setenv calls in the tests.
        if (env) saved_env = env;
    }
    void TearDown() override {
        if (chdir(saved_cwd.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << saved_cwd;
        if (had_env)
            setenv("PAGREL_DRIVES", saved_env.c_str(), 1);
        else
            unsetenv("PAGREL_DRIVES");
    }
    std::string saved_cwd, saved_env;
    bool had_env = false;
};

// The working directory lies in D's tree, so D becomes the current drive with DATA as its
// directory, while C starts at its root.
TEST_F(KernelStart, CurrentPlaceComesFromTheWorkingDirectory) {
    std::string drive_map = "C=" + drives.c.path() + ";D=" + drives.d.path();
    setenv("PAGREL_DRIVES", drive_map.c_str(), 1);
    ASSERT_EQ(chdir(drives.d.at("DATA").c_str()), 0);
    pm::kernel_init();
    EXPECT_EQ(pm::query_current_disk(), 4);
    EXPECT_EQ(current_directory(), "DATA");
    EXPECT_EQ(current_directory(3), "");

    ASSERT_EQ(chdir("/"), 0);  // held by no drive: C at its root
    pm::kernel_init();
    EXPECT_EQ(pm::query_current_disk(), 3);
    EXPECT_EQ(current_directory(), "");
}

TEST_F(KernelStart, WithoutSettingsDriveCIsTheHostRoot) {
    unsetenv("PAGREL_DRIVES");
    ASSERT_EQ(chdir(drives.c.at("SUB").c_str()), 0);
    pm::kernel_init();
    EXPECT_EQ(pm::query_drive_map(), 1u << 2);
    // C is the host root, so the expected directory is the host path without its first slash and
    // with backslashes for the rest: "/tmp/x/SUB" would become "tmp\x\SUB".
    std::string expected = drives.c.at("SUB").substr(1);
    for (char& ch : expected)
        if (ch == '/') ch = '\\';
    EXPECT_EQ(current_directory(), expected);
}

}  // namespace
