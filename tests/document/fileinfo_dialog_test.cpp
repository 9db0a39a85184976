// The File Statistics dialog: the date and attribute texts, and the dialog run in-process over
// the real program on files of the temporary drive C.
#include "document/fileinfo_dialog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/wndproc.h"
#include "core/document.h"
#include "document/loader.h"
#include "platform/dialog/dialog.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "tests/support/dialog_steps.h"
#include "tests/support/platform/temp_dir.h"
#include "tests/support/program_fixture.h"

namespace {

uint16_t PackDate(int year, int month, int day) {
    return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}
uint16_t PackTime(int hour, int minute, int second = 0) {
    return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

TEST(FormatFileDateTimeTest, MonthDayYearAndATwelveHourClock) {
    struct Case {
        uint16_t date, time;
        const char* text;
    };
    const Case cases[] = {
        {PackDate(1989, 3, 7), PackTime(14, 5), "03/07/89  2:05 pm"},
        {PackDate(1999, 12, 31), PackTime(12, 0), "12/31/99 12:00 pm"},
        {PackDate(2000, 1, 1), PackTime(0, 15), "01/01/00  0:15 am"},
        {PackDate(2001, 6, 9), PackTime(10, 9), "06/09/01 10:09 am"},
        {PackDate(2001, 6, 9), PackTime(9, 9), "06/09/01  9:09 am"},
        {PackDate(1980, 1, 1), PackTime(23, 59, 58), "01/01/80 11:59 pm"},   // seconds unseen
        {PackDate(2107, 12, 31), PackTime(13, 0), "12/31/07  1:00 pm"},
        // Bits no real date has still give 17 characters.
        {0xFFFF, 0xFFFF, "15/31/07 19:63 pm"},
    };
    for (const Case& c : cases) {
        char text[kDateTimeSize];
        FormatFileDateTime(c.date, c.time, text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(std::string(text).size(), 17u);
    }
}

class FileInfoTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
    }
    // The four fields as the dialog shows them when it opens through its command.
    std::vector<std::string> Fields() {
        std::vector<std::string> fields;
        StepsRun run = RunDialogSteps([] { ExecuteCommand(g_app.mainClient, IDM_FILEINFO); },
                                      {[&fields](pm::Hwnd d) {
                                          for (int32_t id : {IDC_FILEALLOCATED, IDC_FILESIZE,
                                                             IDC_FILEUPDATED, IDC_FILEATTRIBUTES})
                                              fields.push_back(ItemText(d, id));
                                          ClickItem(d, pm::kDialogOk);
                                      }});
        EXPECT_EQ(run.stepsLeft, 0u);
        EXPECT_FALSE(run.ranOut) << "OK closes the dialog";
        return fields;
    }
    std::string Load(const std::string& rel, const std::string& bytes) {
        std::string path = WriteFile(rel, bytes);
        EXPECT_EQ(LoadMainFile(path.c_str()), LoadStatus::Loaded);
        return HostDir('C') + "/" + rel;
    }
    static void SetLastWrite(const std::string& host, int year, int month, int day, int hour,
                             int minute) {
        struct tm local = {};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = std::mktime(&local);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
    }
    static std::string Allocated(const std::string& host) {
        struct stat st;
        EXPECT_EQ(::stat(host.c_str(), &st), 0);
        return std::to_string(static_cast<unsigned long long>(st.st_blocks) * 512);
    }
};

// The names come from the string table, so this runs in the started program.
TEST_F(FileInfoTest, AttributeNamesJoinedInTheirOrderWithoutTheLastPlus) {
    struct Case {
        uint16_t attributes;
        const char* text;
    };
    const Case cases[] = {
        {0x00, "Normal "},
        {0x01, "Read Only"},
        {0x21, "Read Only+Not Archived"},
        {0x27, "Read Only+Hidden+Not Archived+System"},
        {0x04, "System"},
        {0x02, "Hidden"},
        {0x20, "Not Archived"},
        {0x10, ""},    // a flag without a name
        {0x18, ""},
    };
    for (const Case& c : cases) {
        char text[kAttributeTextSize];
        FormatFileAttributes(c.attributes, text);
        EXPECT_STREQ(text, c.text) << std::hex << c.attributes;
    }
}

TEST_F(FileInfoTest, SizesDateAndAttributesOfTheOpenFile) {
    std::string host = Load("DOCS/REPORT.TXT", std::string(1000, 'x'));
    SetLastWrite(host, 1989, 3, 7, 14, 5);
    std::vector<std::string> fields = Fields();
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], Allocated(host));
    EXPECT_EQ(fields[1], "1000");
    EXPECT_EQ(fields[2], "03/07/89  2:05 pm");
    EXPECT_EQ(fields[3], "Normal ");
}

// The dialog reads the file system when it opens, not the loaded data.
TEST_F(FileInfoTest, TheFileIsReadAfreshAndLongFilesShowTheirWholeSize) {
    std::string host = Load("BIG.DAT", std::string(70000, 'b'));
    EXPECT_EQ(g_document.dataSize, 65535u);
    EXPECT_EQ(Fields()[1], "70000");
    ASSERT_EQ(::truncate(host.c_str(), 12), 0);
    EXPECT_EQ(Fields()[1], "12");
    EXPECT_EQ(Fields()[0], Allocated(host));
}

TEST_F(FileInfoTest, ALastWriteTheDateCannotHoldLeavesLastUpdateEmpty) {
    std::string host = Load("OLD.TXT", "old\n");
    SetLastWrite(host, 1975, 6, 1, 12, 0);   // before 1980: the packed date has no month
    std::vector<std::string> fields = Fields();
    EXPECT_EQ(fields[2], "");
    EXPECT_EQ(fields[1], "4");
    EXPECT_EQ(fields[3], "Normal ");
}

TEST_F(FileInfoTest, AHiddenFileSaysSo) {
    Load(".profile", "x");
    EXPECT_EQ(Fields()[3], "Hidden");
}

// The search ignores case; the entry spelled as the loaded path is the one shown.
TEST_F(FileInfoTest, AmongNamesDifferingInCaseTheLoadedOneIsShown) {
    WriteFile("CASE.TXT", "upper");
    Load("case.txt", "lower case");
    EXPECT_EQ(Fields()[1], "10");
    Load("CASE.TXT", "upper");
    EXPECT_EQ(Fields()[1], "5");
}

// The figures are those of the file that was opened, looked up by its path exactly: a '*' or
// '?' in its name is part of the name, and a twin in another case has a name of its own.
TEST_F(FileInfoTest, TheOpenedFileIsLookedUpExactlyNeverAsAPattern) {
    WriteFile("star*.txt", "12345");
    WriteFile("star!other.txt", std::string(30, 'o'));
    WriteFile("what?.txt", "123");
    WriteFile("what!.txt", std::string(40, 'w'));
    WriteFile("LOWER.TXT", "upper");
    WriteFile("lower.txt", "lower case");
    struct Case {
        const char* path;  // as path resolution gives it, upper-cased
        const char* size;
    } cases[] = {
        {"C:\\STAR*.TXT", "5"},
        {"C:\\WHAT?.TXT", "3"},
        {"C:\\LOWER.TXT", "5"},
        {"C:\\LOWER~1.TXT", "10"},
    };
    for (const Case& c : cases) {
        int loaded = 0;
        CaptureMessages([&] { loaded = LoadMainFile(c.path) == LoadStatus::Loaded; });
        ASSERT_EQ(loaded, 1) << c.path;
        EXPECT_EQ(Fields()[1], c.size) << c.path;
    }
}

// A file deleted since it was loaded, or no file at all: every field stays empty and the dialog
// still opens and closes.
TEST_F(FileInfoTest, NothingToShowLeavesEveryFieldEmpty) {
    std::string host = Load("GONE.TXT", "soon gone\n");
    ASSERT_EQ(::unlink(host.c_str()), 0);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"", "", "", ""}));
    // A directory made where the file was is not the file.
    ASSERT_EQ(::mkdir(host.c_str(), 0755), 0);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"", "", "", ""}));
    ExecuteCommand(g_app.mainClient, IDM_CLEAR);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"", "", "", ""}));
}

// The host marks a file read-only when the user may not write it. Root may write anything, so
// then the dialog is run in a child process that has become an ordinary user.
TEST_F(FileInfoTest, AFileTheUserMayNotWriteIsReadOnly) {
    std::string host = Load("LOCKED.TXT", "locked\n");
    ASSERT_EQ(::chmod(host.c_str(), 0444), 0);
    if (!pmtest::running_as_root()) {
        EXPECT_EQ(Fields()[3], "Read Only");
        return;
    }
    // The ordinary user must reach the file through the temporary directories.
    ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(HostDir('C').c_str(), 0755), 0);
    bool possible = true;
    int status = pmtest::run_as_ordinary_user(
        [this]() {
            std::vector<std::string> fields = Fields();
            return fields.size() == 4 && fields[3] == "Read Only" ? 0 : 1;
        },
        &possible);
    if (!possible) GTEST_SKIP() << "could not become an ordinary user to check the read-only bit";
    EXPECT_EQ(status, 0) << "the dialog did not show Read Only to an ordinary user";
}

}  // namespace
