// Start-up: the command line, the settings record in the profile, the title and the window list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings_store.h"
#include "app/shell.h"
#include "app/wndproc.h"
#include "core/document.h"
#include "core/settings.h"
#include "document/loader.h"
#include "platform/kernel/kernel.h"
#include "platform/profile/profile.h"
#include "platform/switchlist/switchlist.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "tests/support/program_fixture.h"
#include "viewer/fonts.h"

namespace {

// Runs the start-up steps one at a time and checks what they leave behind. Arguments go through
// ReadCommandLine and then LoadCommandLineFile, and the stored record goes through
// ReadSettingsRecord. The results are read back from g_options, g_savedOptions, g_document, the
// title bar, the menu, the profile file and stderr. The fixtures leave StartProgram to the test
// where a record must be in the profile first, because start-up reads it then. Those globals
// outlive a single case, so a loop that could mistake an old value for a new one resets the
// options or clears the document first.
struct CommandLineCase {
    // The arguments without the program's name: args[0] becomes argv[1].
    std::vector<const char*> args;
    bool banner;
    // The argument to open, or nullptr when none of those examined names a file.
    const char* file;
};

// An argument that begins with "-js" in any letter case turns the banner off, so "-jsx" does too,
// while "-j" and "-x" are dropped without becoming a file. Of two file names the later wins: {"x",
// "y"} gives "y". A third argument is not looked at, so {"x", "y", "z"} still gives "y" and
// {"-js", "-js", "z"} gives no file.
TEST(CommandLine, OnlyTheFirstTwoArgumentsAreExamined) {
    const CommandLineCase cases[] = {
        {{}, true, nullptr},
        {{"-JS"}, false, nullptr},
        {{"/js"}, true, "/js"},  // '/' begins a host path, one that no drive holds
        {{"/jS", "-js"}, false, "/jS"},
        {{"-jsx"}, false, nullptr},
        {{"-j"}, true, nullptr},
        {{"-x"}, true, nullptr},
        {{"x", "y"}, true, "y"},
        {{"x", "y", "z"}, true, "y"},
        {{"-js", "-js", "z"}, false, nullptr},
        {{"x", "-js"}, false, "x"},
    };
    for (const CommandLineCase& c : cases) {
        // The vector stands in for main's argv, so the program's name comes first and the count
        // passed on includes it. The casts only satisfy the char* type; the literals behind them
        // must not be written to.
        std::vector<char*> argv{const_cast<char*>("PAGREL")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        CommandLine line = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
        std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.bannerWanted, c.banner) << name;
        if (c.file) {
            EXPECT_STREQ(line.file, c.file) << name;
        } else {
            EXPECT_EQ(line.file, nullptr) << name;
        }
    }
}

// Does not start the program in SetUp, so that a test can put its own record in the profile before
// calling StartProgram.
class StartupTest : public ProgramTest {
protected:
    // Returns the record as raw bytes with its real length, or an empty vector when it cannot be
    // read. The size goes in as the room available and comes back as the length read; with room
    // for 200 bytes, a record longer than kOptionsSize still shows its own size.
    std::vector<uint8_t> StoredRecord() {
        std::vector<uint8_t> bytes(200);
        uint32_t size = static_cast<uint32_t>(bytes.size());
        if (!pm::profile_read("Pagrel", "Options", bytes.data(), &size)) return {};
        bytes.resize(size);
        return bytes;
    }
};

TEST_F(StartupTest, FirstStartStoresTheDefaults) {
    StartProgram();
    std::vector<uint8_t> stored = StoredRecord();
    // The size must be settled before the comparison below, which would otherwise read past the
    // end of a shorter vector.
    ASSERT_EQ(stored.size(), kOptionsSize);
    DisplayOptions defaults;
    SetDefaultOptions(defaults);
    EXPECT_EQ(std::memcmp(stored.data(), &defaults, kOptionsSize), 0);
    EXPECT_EQ(std::memcmp(&g_savedOptions, &defaults, kOptionsSize), 0);
}

TEST_F(StartupTest, RecordsOfAnotherSizeAreReplacedByTheDefaults) {
    for (size_t size : {49u, 51u}) {
        // Every byte is 3, so a record taken in spite of its size would not give the tab interval
        // of 8 expected below.
        std::vector<uint8_t> odd(size, 3);
        ASSERT_EQ(pm::profile_write("Pagrel", "Options", odd.data(), static_cast<uint32_t>(size)),
                  pm::ProfileStatus::kWritten);
        // Wiped so that the values checked below must come from this read and not from the round
        // before.
        g_options = DisplayOptions{};
        ReadSettingsRecord("Pagrel", "Options");
        EXPECT_EQ(g_options.tabInterval, 8) << size;
        EXPECT_EQ(g_options.displayMode, DM_ASCII) << size;
        // The replacement reaches the profile as well as the live record: what is stored now has
        // the proper length.
        EXPECT_EQ(StoredRecord().size(), kOptionsSize) << size;
    }
}

// A first start that cannot store the defaults (the profile is a directory, a pipe, a device, or
// lies where no directory is) says so in one line on stderr and in no box, which would come at every start;
// the defaults are used all the same.
TEST_F(StartupTest, DefaultsThatCannotBeStoredAreToldOnStderrOnly) {
    // The program starts once with a profile it can write. Each round then points the platform at
    // an unwritable one and repeats just the reading of the record.
    StartProgram();
    DisplayOptions defaults;
    SetDefaultOptions(defaults);
    for (const UnwritableProfile& c : MakeUnwritableProfiles()) {
        pm::profile_use_file(c.path.c_str());
        g_options = DisplayOptions{};
        // The capture surrounds the message capture, so one call is watched for both outputs. It
        // has to be ended by GetCapturedStderr before the next round starts another.
        testing::internal::CaptureStderr();
        std::vector<ShownMessage> shown =
            CaptureMessages([] { ReadSettingsRecord("Pagrel", "Options"); });
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(shown.empty()) << c.path << ": " << (shown.empty() ? "" : shown[0].text);
        EXPECT_EQ(said, "pagrel: Cannot save settings in " + c.path + c.reason + "\n");
        EXPECT_EQ(std::memcmp(&g_options, &defaults, kOptionsSize), 0) << c.path;
        EXPECT_EQ(std::memcmp(&g_savedOptions, &defaults, kOptionsSize), 0) << c.path;
    }
}

// Each reason a write of the profile can fail for is told in its own words.
TEST_F(StartupTest, AFailedWriteIsToldWithItsReason) {
    struct Case {
        pm::ProfileStatus status;
        // The leading space belongs to the reason, because the message joins it directly to the
        // path.
        const char* reason;
    } cases[] = {
        {pm::ProfileStatus::kNoAccess, " (access denied)"},
        {pm::ProfileStatus::kDiskFull, " (disk full)"},
        {pm::ProfileStatus::kNotAFile, " (not a file)"},
        {pm::ProfileStatus::kNoDirectory, " (no such directory)"},
        {pm::ProfileStatus::kInUse, " (in use by another program)"},
        {pm::ProfileStatus::kTooLarge, " (larger than 1 MB)"},
        {pm::ProfileStatus::kBadName, " (write error)"},
        {pm::ProfileStatus::kFailed, " (write error)"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        // The status is handed in directly, so causes such as a full disk need not be produced.
        // There is no dialog to own a box here, hence kNoWindow.
        ReportUnsavedSettings(c.status, pm::kNoWindow);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, std::string("pagrel: Cannot save settings in ") + pm::profile_path() +
                            c.reason + "\n");
    }
}

TEST_F(StartupTest, AStoredRecordBecomesTheLiveOneAndItsFontIsApplied) {
    DisplayOptions stored;
    SetDefaultOptions(stored);
    stored.tabInterval = 4;
    stored.displayMode = DM_ASCII | DM_SHOWCR;
    stored.fontFace = 1;
    stored.fontSize = 3;
    // A reserved byte that is not zero shows that start-up takes over the whole record as stored;
    // the memcmp below covers these bytes too.
    stored.reserved[5] = 0x55;
    ASSERT_EQ(pm::profile_write("Pagrel", "Options", &stored, kOptionsSize),
              pm::ProfileStatus::kWritten);
    StartProgram();
    EXPECT_EQ(std::memcmp(&g_options, &stored, kOptionsSize), 0);
    // g_fontMetrics describes the font in force, so this tells a font that was applied from one
    // merely copied into g_options.
    EXPECT_EQ(g_fontMetrics.face, 1);
    EXPECT_EQ(g_fontMetrics.size, 3);
}

TEST_F(StartupTest, TitlesAndTheWindowList) {
    StartProgram();
    // Room for 79 characters and the terminating zero, which is where the limit of 79 below comes
    // from.
    char title[80];
    pm::window_text(g_app.titleBar, title, sizeof title);
    EXPECT_STREQ(title, "Pagrel (untitled)");
    // A path too long for the title keeps its end, the file name.
    std::string dir(100, 'D');
    std::string path = WriteFile(dir + "/NAME.TXT", "text\n");
    ASSERT_EQ(LoadMainFile(path.c_str()), LoadStatus::Loaded);
    pm::window_text(g_app.titleBar, title, sizeof title);
    std::string shown = title;
    EXPECT_LE(shown.size(), 79u);
    EXPECT_EQ(shown.rfind("Pagrel - ", 0), 0u);
    // The last 9 characters are the backslash and the 8 of NAME.TXT. The title shows the program's
    // form of the path, not the host's slashes.
    EXPECT_EQ(shown.substr(shown.size() - 9), "\\NAME.TXT");
    ASSERT_EQ(pm::switch_entry_count(), 1);
    // The window list keeps a shorter title than the title bar: its first 61 characters.
    EXPECT_EQ(std::string(pm::switch_entry(0)->title), shown.substr(0, 61));
    EXPECT_EQ(pm::active_window(), g_app.mainFrame);
}

// The Line Numbers item always says what the view does: checked from a stored record that has
// them on, with or without a file, and the first command turns both off.
struct LineNumbersCase {
    const char* name;  // the case's name in the test list
    bool withFile;     // a file is loaded after start-up
    uint8_t stored;    // the stored record's line numbers
};

// A parameterised test gets a new fixture for each case, so every case can store its own record
// and then go through a real start-up. A loop inside one test would have to start the program
// repeatedly.
class LineNumbersMarkTest : public StartupTest,
                            public ::testing::WithParamInterface<LineNumbersCase> {};

TEST_P(LineNumbersMarkTest, FollowsTheStoredRecord) {
    const LineNumbersCase c = GetParam();
    DisplayOptions record;
    SetDefaultOptions(record);
    record.lineNumbers = c.stored;
    record.displayMode = DM_ASCII | DM_SEVENBIT;
    ASSERT_EQ(pm::profile_write("Pagrel", "Options", &record, kOptionsSize),
              pm::ProfileStatus::kWritten);
    StartProgram();
    if (c.withFile) {
        // Loading comes after start-up, and the mark must survive it: the checks below are the
        // same with and without a file.
        ASSERT_EQ(LoadMainFile(WriteFile("F.TXT", "a\n").c_str()), LoadStatus::Loaded);
    }
    EXPECT_EQ(g_options.lineNumbers, c.stored);
    EXPECT_EQ(MenuChecked(IDM_LINENUMBERS), c.stored == 1);
    // The command flips the setting and the mark together. A stored 1 becomes 0 with the mark
    // gone; a stored 0 becomes 1 with the mark set.
    ExecuteCommand(g_app.mainClient, IDM_LINENUMBERS);
    EXPECT_EQ(g_options.lineNumbers, c.stored ? 0 : 1);
    EXPECT_EQ(MenuChecked(IDM_LINENUMBERS), c.stored == 0);
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LineNumbersMarkTest,
                         ::testing::Values(LineNumbersCase{"NoFileStoredOff", false, 0},
                                           LineNumbersCase{"NoFileStoredOn", false, 1},
                                           LineNumbersCase{"FileStoredOff", true, 0},
                                           LineNumbersCase{"FileStoredOn", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, TheCommandsThatNeedAFileStartDisabledWithoutDisplayCheckMarks) {
    DisplayOptions stored;
    SetDefaultOptions(stored);
    // The record asks for ASCII and 7-bit, so check marks taken from it alone would show up below.
    // Unlike Line Numbers, these marks stay off while no file is open.
    stored.displayMode = DM_ASCII | DM_SEVENBIT;
    ASSERT_EQ(pm::profile_write("Pagrel", "Options", &stored, kOptionsSize),
              pm::ProfileStatus::kWritten);
    StartProgram();
    for (uint16_t id : {IDM_CLEAR, IDM_FILEINFO, IDM_FIND, IDM_NEXT, IDM_REVERSE})
        EXPECT_FALSE(MenuEnabled(id)) << id;
    for (uint16_t id : {IDM_ASCII, IDM_7BIT, IDM_HEX})
        EXPECT_FALSE(MenuChecked(id)) << id;
}

// Handles the profile as plain text, beside the platform's own calls, so that tests can set up and
// compare its exact bytes.
class StoredProfileTest : public StartupTest {
protected:
    // Must name the same file that the platform uses as its profile, since the tests write here
    // and then let ReadSettingsRecord find it.
    std::string ProfilePath() const { return root_ + "/OS2.INI"; }
    // Binary mode keeps line ends and the byte-order mark exactly as given. The temporary stream
    // closes at the end of the statement, so the text is in the file before anything reads it.
    void WriteProfile(const std::string& text) {
        std::ofstream(ProfilePath(), std::ios::binary | std::ios::trunc) << text;
    }
    // Returns the bytes untranslated; a file that cannot be opened reads as an empty string.
    std::string ReadProfile() const {
        std::ifstream in(ProfilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Spells the record the way the profile stores it: two lower-case digits for each byte in
    // memory order, the high half first. A byte of 0x1F becomes "1f", so the text has twice
    // kOptionsSize digits.
    static std::string Hex(const DisplayOptions& record) {
        static const char kDigits[] = "0123456789abcdef";
        std::string text;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        for (size_t i = 0; i < kOptionsSize; ++i) {
            text += kDigits[bytes[i] >> 4];
            text += kDigits[bytes[i] & 15];
        }
        return text;
    }
    // A record that can be told from the defaults: its tab interval is 3, where the default is 8.
    static DisplayOptions Chosen() {
        DisplayOptions record;
        SetDefaultOptions(record);
        record.tabInterval = 3;
        record.lineNumbers = 1;
        record.fontFace = 2;
        return record;
    }
};

// A profile edited by hand keeps its settings: start-up reads the record and writes nothing.
TEST_F(StoredProfileTest, AHandEditedRecordIsReadAndTheFileLeftAlone) {
    const std::string hex = Hex(Chosen());
    // The texts are kept as std::string because they are also the expected file contents
    // afterwards. The last case adds a comment, another section, an indented header and tabs
    // around the key.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"blanks around '='", "[Pagrel]\nOptions = hex:" + hex + "\n"},
        {"byte-order mark", "\xEF\xBB\xBF[Pagrel]\nOptions=hex:" + hex + "\n"},
        {"header with trailing blanks", "[Pagrel]   \nOptions=hex:" + hex + "\n"},
        {"all of them, DOS line ends",
         "\xEF\xBB\xBF; mine\r\n[PM_ControlPanel]\r\nLogoDisplayTime = 0\r\n"
         " [Pagrel]  \r\n\tOptions\t=  hex:" + hex + "  \r\n"},
    };
    for (const Case& c : cases) {
        WriteProfile(c.text);
        g_options = DisplayOptions{};
        ReadSettingsRecord("Pagrel", "Options");
        DisplayOptions expected = Chosen();
        EXPECT_EQ(std::memcmp(&g_options, &expected, kOptionsSize), 0) << c.what;
        EXPECT_EQ(std::memcmp(&g_savedOptions, &expected, kOptionsSize), 0) << c.what;
        // Comparing the whole text catches even a harmless rewrite, which would turn "Options =
        // hex:" into "Options=hex:".
        EXPECT_EQ(ReadProfile(), c.text) << c.what;
    }
}

// When start-up must store the defaults, the lines it cannot use stay in the file as typed.
TEST_F(StoredProfileTest, RewritingKeepsTheLinesThatCannotBeRead) {
    const std::string kept = "; my notes\n[Pagrel]   \nColour = blue\nno equals sign\n";
    // "0800" is a record of two bytes, which is the wrong size, so the read falls back to the
    // defaults and has to store them.
    WriteProfile(kept + "Options = hex:0800\n");
    ReadSettingsRecord("Pagrel", "Options");
    EXPECT_EQ(g_options.tabInterval, 8);
    std::string text = ReadProfile();
    DisplayOptions defaults;
    SetDefaultOptions(defaults);
    // The record's line is replaced where it stood and loses its blanks around the equals sign.
    // The lines before it, including the header's trailing blanks, come back byte for byte.
    EXPECT_EQ(text, kept + "Options=hex:" + Hex(defaults) + "\n");
}

// A file far larger than any profile is not one: it is neither read nor overwritten, and one
// line on stderr says so.
TEST_F(StoredProfileTest, AProfileTooLargeIsNeitherReadNorOverwritten) {
    const std::string record = "[Pagrel]\nOptions=hex:" + Hex(Chosen()) + "\n";
    // Newlines pad the text to exactly 1 MB, 1,048,576 bytes, so the record at its top remains
    // readable and the size alone decides.
    std::string big = record + std::string((1u << 20) - record.size(), '\n');
    // Both sizes are worked out before the loop changes the string. The first round is exactly at
    // the limit and must be read; the second adds one ';' and must be refused.
    for (size_t size : {big.size(), big.size() + 1}) {
        big.resize(size, ';');
        WriteProfile(big);
        pm::profile_use_file(ProfilePath().c_str());
        testing::internal::CaptureStderr();
        g_options = DisplayOptions{};
        ReadSettingsRecord("Pagrel", "Options");
        // The second read meets the same oversized file, yet the count below allows a single line
        // on stderr: the complaint is not repeated.
        ReadSettingsRecord("Pagrel", "Options");
        std::string said = testing::internal::GetCapturedStderr();
        bool tooLarge = size > (1u << 20);
        // At the limit the stored interval of 3 arrives; one byte more and the default of 8 is
        // used.
        EXPECT_EQ(g_options.tabInterval, tooLarge ? 8 : 3) << size;
        EXPECT_EQ(ReadProfile(), big) << size;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), tooLarge ? 1 : 0) << said;
        if (tooLarge) {
            EXPECT_NE(said.find(ProfilePath()), std::string::npos) << said;
        }
    }
}

// The command line as the platform hands it over: each host path opens exactly the host file it
// names, and one that no drive holds is reported as it is.
class CommandLineFileTest : public ProgramTest {
protected:
    // The working directory belongs to the whole process and the tests change it, so it is
    // remembered here, before any of them runs.
    void SetUp() override {
        ProgramTest::SetUp();
        char buf[PATH_MAX];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        savedCwd_ = buf;
        StartProgram();
    }
    // A failed return is recorded without leaving the function, so the base class still gets to
    // clean up.
    void TearDown() override {
        if (chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << savedCwd_;
        ProgramTest::TearDown();
    }
    void LoadArgument(const std::string& hostArgument) { LoadCommandLineFile(hostArgument.c_str()); }
    // An empty path marks a document with no file. The buffer is taken by its length, as the
    // content need not end in a zero byte.
    std::string Loaded() {
        if (g_document.path[0] == 0) return "<nothing>";
        return std::string(reinterpret_cast<const char*>(g_document.buffer), g_document.dataSize);
    }
    std::string Title() {
        char title[80];
        pm::window_text(g_app.titleBar, title, sizeof title);
        return title;
    }
    std::string savedCwd_;
};

// The program's names are upper case, so LOWER.TXT and lower.txt collide and the second is shown
// as LOWER~1.TXT. Characters that a program path cannot show become \xA8, which makes the two
// Chinese-character names collide as well: one is \xA8\xA8.TXT and the other \xA8\xA8~1.TXT. The
// content proves which host file was really opened.
TEST_F(CommandLineFileTest, EachHostNameOpensItsOwnFile) {
    WriteFile("LOWER.TXT", "upper");
    WriteFile("lower.txt", "lower");
    WriteFile("\xE4\xB8\xAD\xE6\x96\x87.txt", "zh");
    WriteFile("\xE6\x97\xA5\xE6\x9C\xAC.txt", "ja");
    WriteFile("back\\slash.txt", "backslash");
    WriteFile("new\nline.txt", "newline");
    // Relative arguments are looked up from the host's working directory, so it is moved to the
    // folder that serves as drive C.
    ASSERT_EQ(chdir(HostDir('C').c_str()), 0);
    struct Case {
        std::string argument;
        const char* content;
        const char* title;
    } cases[] = {
        {"lower.txt", "lower", "Pagrel - C:\\LOWER~1.TXT"},
        {"LOWER.TXT", "upper", "Pagrel - C:\\LOWER.TXT"},
        {HostDir('C') + "/lower.txt", "lower", "Pagrel - C:\\LOWER~1.TXT"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "ja", "Pagrel - C:\\\xA8\xA8~1.TXT"},
        {"\xE4\xB8\xAD\xE6\x96\x87.txt", "zh", "Pagrel - C:\\\xA8\xA8.TXT"},
        {"back\\slash.txt", "backslash", "Pagrel - C:\\BACK\xA8SLASH.TXT"},
        {"new\nline.txt", "newline", "Pagrel - C:\\NEW\xA8LINE.TXT"},  // no line break in a title
    };
    // The document is not cleared between rounds, but neighbouring cases expect different content,
    // so a file left over from the round before would be noticed.
    for (const Case& c : cases) {
        std::vector<ShownMessage> shown = CaptureMessages([&] { LoadArgument(c.argument); });
        EXPECT_TRUE(shown.empty()) << c.argument << ": " << (shown.empty() ? "" : shown[0].text);
        EXPECT_EQ(Loaded(), c.content) << c.argument;
        EXPECT_EQ(Title(), c.title) << c.argument;
    }
}

// A host file whose name has a colon second opens as that file; a name that no host file has
// keeps its meaning as a drive path.
TEST_F(CommandLineFileTest, ANameLikeADrivePrefixOpensTheHostFileOfThatName) {
    WriteFile("C:x.txt", "colon");
    WriteFile("x.txt", "plain");
    WriteFile("DIR/FILE.TXT", "drive path");
    ASSERT_EQ(chdir(HostDir('C').c_str()), 0);
    struct Case {
        const char* argument;
        const char* content;
        const char* title;
        const char* message;  // nullptr: none
    } cases[] = {
        {"./C:x.txt", "colon", "Pagrel - C:\\C:X.TXT", nullptr},
        {"C:x.txt", "colon", "Pagrel - C:\\C:X.TXT", nullptr},
        {"./C:y.txt", "<nothing>", "Pagrel (untitled)", "Cannot open C:\\C:Y.TXT"},
        {"c:x.txt", "plain", "Pagrel - C:\\X.TXT", nullptr},
        {"C:\\DIR\\FILE.TXT", "drive path", "Pagrel - C:\\DIR\\FILE.TXT", nullptr},
    };
    for (const Case& c : cases) {
        // Without this a case that expects "<nothing>" would see the file opened by the case
        // before it.
        ClearDocument(g_document);
        std::vector<ShownMessage> shown = CaptureMessages([&] { LoadArgument(c.argument); });
        // Fatal on a mismatch, because the text check below reads the first message.
        ASSERT_EQ(shown.size(), c.message ? 1u : 0u) << c.argument;
        if (c.message) {
            EXPECT_EQ(shown[0].text, c.message) << c.argument;
        }
        EXPECT_EQ(Loaded(), c.content) << c.argument;
        EXPECT_EQ(Title(), c.title) << c.argument;
    }
}

// Only an argument that itself begins with '-' is an option; a host path to a file whose name
// begins with one opens that file.
TEST_F(CommandLineFileTest, ANameThatBeginsWithADashOpensWhenItIsAPath) {
    WriteFile("cx/-dash.txt", "dash");
    WriteFile("cx/-js", "js");
    ASSERT_EQ(chdir((HostDir('C') + "/cx").c_str()), 0);
    // The program keeps a current directory of its own beside the host's; both are set to the same
    // folder.
    ASSERT_TRUE(pm::change_directory("\\cx"));
    struct Case {
        std::vector<const char*> args;
        bool banner;
        const char* content;
    } cases[] = {
        {{"-js", "./-dash.txt"}, false, "dash"},
        {{"../cx/-dash.txt", "-js"}, false, "dash"},
        {{"./-js"}, true, "js"},
        {{"-js"}, false, "<nothing>"},
    };
    for (const Case& c : cases) {
        ClearDocument(g_document);
        std::vector<char*> argv{const_cast<char*>("PAGREL")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        CommandLine line = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.bannerWanted, c.banner) << c.args[0];
        // With options alone there is no file name, and the load is skipped; the cleared document
        // then reads as "<nothing>".
        if (line.file) LoadCommandLineFile(line.file);
        EXPECT_EQ(Loaded(), c.content) << c.args[0];
    }
}

// A host name too long for a path opens by the short name its folder shows it by; a path that
// cannot fit is refused, and the message shows it as it was given, never a shortened path.
TEST_F(CommandLineFileTest, ALongNameOpensAndAPathTooLongIsRefusedAsGiven) {
    // The lengths include the four characters of ".txt": 146 + 4 = 150, 140 + 4 = 144 and 251 + 4
    // = 255.
    const std::string n150 = std::string(146, 'a') + ".txt", n144 = std::string(140, 'b') + ".txt";
    const std::string n255 = std::string(251, 'e') + ".txt";
    WriteFile(n150, "150");
    WriteFile(n144, "144");
    WriteFile(n255, "255");
    ASSERT_EQ(chdir(HostDir('C').c_str()), 0);
    // In each expected path the name is cut to 134 letters before "~1.TXT", which gives 3 + 134 +
    // 6 = 143 characters with the "C:\" in front.
    struct Opens {
        std::string argument;
        const char* content;
        std::string path;
    } opens[] = {
        {n150, "150", "C:\\" + std::string(134, 'A') + "~1.TXT"},
        {"./" + n144, "144", "C:\\" + std::string(134, 'B') + "~1.TXT"},
        {HostDir('C') + "/" + n255, "255", "C:\\" + std::string(134, 'E') + "~1.TXT"},
    };
    for (const Opens& c : opens) {
        ClearDocument(g_document);
        std::vector<ShownMessage> shown = CaptureMessages([&] { LoadArgument(c.argument); });
        EXPECT_TRUE(shown.empty()) << c.argument << ": " << (shown.empty() ? "" : shown[0].text);
        EXPECT_EQ(Loaded(), c.content) << c.argument;
        EXPECT_EQ(std::string(g_document.path), c.path) << c.argument;
    }
    // This one lies inside drive C's folder, so it is refused for its length and not for being
    // outside the drives.
    const std::string absent = HostDir('C') + "/" + std::string(300, 'y');
    const std::string refused[] = {"./" + std::string(200, 'z') + ".txt", std::string(200, 'w'),
                                   "C:\\" + std::string(200, 'v'), absent};
    for (const std::string& argument : refused) {
        ClearDocument(g_document);
        std::vector<ShownMessage> shown = CaptureMessages([&] { LoadArgument(argument); });
        ASSERT_EQ(shown.size(), 1u) << argument;
        // "Cannot open " takes 12 of the 255 characters, leaving 243 for the argument. The names
        // of about 200 characters appear whole, while the last one, over 300, loses its end.
        EXPECT_EQ(shown[0].text, ("Cannot open " + argument).substr(0, 255));
        EXPECT_EQ(Loaded(), "<nothing>");
        EXPECT_EQ(Title(), "Pagrel (untitled)");
    }
}

// A missing name the code page cannot write is refused rather than written with substitutes,
// which would name the file that shows so.
TEST_F(CommandLineFileTest, AMissingNameTheCodePageLacksOpensNoOtherFile) {
    // This file is shown as \xA8\xA8.TXT, just what the missing name below would turn into if its
    // characters were substituted. Looking up that form would open the wrong file.
    WriteFile("\xE4\xB8\xAD\xE6\x96\x87.txt", "zh");
    ASSERT_EQ(chdir(HostDir('C').c_str()), 0);
    for (const char* argument : {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "./\xE6\x97\xA5\xE6\x9C\xAC.txt"}) {
        std::vector<ShownMessage> shown = CaptureMessages([&] { LoadArgument(argument); });
        ASSERT_EQ(shown.size(), 1u) << argument;
        // Substitutes are allowed in the message, where they are merely shown; a leading "./" is
        // kept as it was given.
        EXPECT_EQ(shown[0].text, std::string("Cannot open ") +
                                     (argument[0] == '.' ? "./" : "") + "\xA8\xA8.txt");
        EXPECT_EQ(Loaded(), "<nothing>") << argument;
    }
}

// A path outside the drives' folders is refused whether or not the host has such a file, as with
// /etc/hostname. In the message the accented letter is converted from UTF-8 to the program's
// character set (\x82) and the line break becomes \xA8, so the text stays on one line.
TEST_F(CommandLineFileTest, AHostPathNoDriveHoldsIsReportedAsItIs) {
    struct Case {
        const char* argument;
        const char* message;
    } cases[] = {
        {"/etc/hostname", "Cannot open /etc/hostname"},
        {"/js", "Cannot open /js"},
        {"/no where/caf\xC3\xA9\n", "Cannot open /no where/caf\x82\xA8"},
    };
    for (const Case& c : cases) {
        std::vector<ShownMessage> shown = CaptureMessages([&] { LoadArgument(c.argument); });
        ASSERT_EQ(shown.size(), 1u) << c.argument;
        EXPECT_EQ(shown[0].text, c.message);
        // The box belongs to the main window, which already exists when the argument is loaded.
        EXPECT_EQ(shown[0].owner, g_app.mainFrame);
        EXPECT_EQ(Loaded(), "<nothing>");
        EXPECT_EQ(Title(), "Pagrel (untitled)");
    }
}

}  // namespace
