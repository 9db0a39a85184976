// Typed names resolved against the current disk and directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "app/shell.h"
#include "document/resolve.h"
#include "platform/kernel/kernel.h"
#include "tests/support/program_fixture.h"

namespace {

// One typed text with its outcome. Status 2 means a file path was built, 1 that the text named
// only a place or nothing at all, and 0 that it was refused with a message. The place may change
// even when no path results.
struct ResolveCase {
    const char* typed;
    bool fromRoot;           // start with the root of C current instead of \OS2
    int status;
    const char* path;        // on status 2
    int disk;                // current disk afterwards (3 = C, 4 = D)
    const char* directory;   // current directory of the current disk afterwards
    const char* message;     // the message shown, or null
};

class ResolveTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        MakeDirectory("OS2/DLL");
        WriteFile("OS2/FILE.TXT", "x");
        WriteFile("FILE.TXT", "x");
        StartProgram();
    }
    // The disk is selected first because the directory calls without a drive letter act on the
    // current one. Going to the root before dir makes dir count from there, wherever the row
    // before ended.
    void Place(int disk, const char* dir) {
        ASSERT_TRUE(pm::select_disk(disk));
        ASSERT_TRUE(pm::change_directory("\\"));
        if (dir[0]) {
            ASSERT_TRUE(pm::change_directory(dir));
        }
    }
    // The text has no drive and no leading backslash, so the root reads as an empty string and a
    // nested directory as OS2\DLL.
    std::string CurrentDirectory() {
        char dir[256];
        EXPECT_TRUE(pm::query_current_directory(0, dir, sizeof dir));
        return dir;
    }
};

TEST_F(ResolveTest, TypedTextsTable) {
    // D has a directory DATA; Q is not a drive at all.
    std::string dData = HostDir('D') + "/DATA";
    ASSERT_EQ(::mkdir(dData.c_str(), 0755), 0);
    // "file.txt" from \OS2 gives C:\OS2\FILE.TXT, while "DLL" names an existing directory, so it
    // is entered and no path results. FILE.TXT need not exist in the directory for status 2, as
    // the long name in DLL shows.
    const ResolveCase cases[] = {
        {"", false, 1, nullptr, 3, "OS2", nullptr},
        {"d:", false, 1, nullptr, 4, "", nullptr},
        {"q:file.txt", false, 0, nullptr, 3, "OS2", "Cannot access drive Q"},
        {"1:X", false, 0, nullptr, 3, "OS2", "Cannot access drive 1"},
        {"file.txt", false, 2, "C:\\OS2\\FILE.TXT", 3, "OS2", nullptr},
        {"file.txt", true, 2, "C:\\FILE.TXT", 3, "", nullptr},
        {"DLL", false, 1, nullptr, 3, "OS2\\DLL", nullptr},
        {"\\", false, 1, nullptr, 3, "", nullptr},
        {"\\FILE.TXT", false, 2, "C:\\FILE.TXT", 3, "", nullptr},
        {"..\\FILE.TXT", false, 2, "C:\\FILE.TXT", 3, "", nullptr},
        {"DLL\\", false, 1, nullptr, 3, "OS2\\DLL", nullptr},
        // Long names are allowed here: the host file system has no 14-character limit.
        {"DLL\\ABCDEFGHIJKLMNO", false, 2, "C:\\OS2\\DLL\\ABCDEFGHIJKLMNO", 3, "OS2\\DLL", nullptr},
        {"NOSUCH\\FILE.TXT", false, 0, nullptr, 3, "OS2", "Cannot access directory NOSUCH"},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Place(3, c.fromRoot ? "" : "OS2");
        char in[144];
        std::strcpy(in, c.typed);
        char out[144] = {};
        int status = -1;
        auto shown = CaptureMessages([&] { status = ResolvePath(g_app.mainClient, out, sizeof out, in); });
        EXPECT_EQ(status, c.status);
        // The path is compared only for status 2; the other rows have none.
        if (c.status == 2) {
            EXPECT_STREQ(out, c.path);
        }
        EXPECT_EQ(pm::query_current_disk(), c.disk);
        EXPECT_EQ(CurrentDirectory(), c.directory);
        if (c.message) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, c.message);
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

TEST_F(ResolveTest, OtherDriveUsesItsOwnCurrentDirectory) {
    std::string dData = HostDir('D') + "/DATA";
    ASSERT_EQ(::mkdir(dData.c_str(), 0755), 0);
    // D is placed first and C last, so that C is current when the name is resolved while D keeps
    // DATA as its own directory.
    Place(4, "DATA");
    Place(3, "OS2");
    char in[] = "d:file.txt";
    char out[144];
    EXPECT_EQ(ResolvePath(g_app.mainClient, out, sizeof out, in), 2);
    EXPECT_STREQ(out, "D:\\DATA\\FILE.TXT");
    // Resolving a name on another drive also makes that drive current.
    EXPECT_EQ(pm::query_current_disk(), 4);
}

TEST_F(ResolveTest, APathThatWouldNotFitIsRefused) {
    Place(3, "OS2");
    std::string longName(150, 'A');
    char in[400];
    std::strcpy(in, longName.c_str());
    char out[144];
    int status = -1;
    auto shown = CaptureMessages([&] { status = ResolvePath(g_app.mainClient, out, sizeof out, in); });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(shown.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the beginning of the text.
    EXPECT_EQ(shown[0].text.rfind("Cannot open ", 0), 0u);
    // From the root, the name alone must also fit.
    std::strcpy(in, ("\\" + longName).c_str());
    shown = CaptureMessages([&] { status = ResolvePath(g_app.mainClient, out, sizeof out, in); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ResolveTest, ReportTextsStayInsideTheirBuffer) {
    std::string path(400, 'P');
    auto shown = CaptureMessages([&] { ReportDirectoryError(g_app.mainClient, path.c_str()); });
    ASSERT_EQ(shown.size(), 1u);
    // The 400 letters are cut to keep the message within 173 characters, but the fixed words in
    // front of them stay whole.
    EXPECT_LE(shown[0].text.size(), 173u);
    EXPECT_EQ(shown[0].text.rfind("Cannot access directory ", 0), 0u);
}

}  // namespace
