// The profile file: creation, reading what is there whatever it is, and writes that never lose a
// key or leave a torn file.
#include "platform/profile/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "tests/support/platform/temp_dir.h"

namespace {

using namespace std::string_literals;
using pm::ProfileStatus;
using pmtest::host_file_exists;
using pmtest::read_host_file;

// Exercises the profile store on real files. profile_use_file chooses the file and makes a missing
// one with default settings, and the later reads and writes act on that choice, which is state of
// the whole process. Writers lock the profile's directory and may leave a temporary file there
// when killed, so many tests end by listing the directory. Where a test needs a process it can
// kill, race or give its own disk, it forks a child, which reports by exit code.
constexpr const char* kSystem = "PM_ControlPanel";
// A newly made profile holds 2000 under this key. Tests read it with the default -1, so 2000 means
// the settings are there and -1 that the file or the key is missing.
constexpr const char* kLogo = "LogoDisplayTime";

// Hidden names are kept, so a left temporary file shows up. A directory that cannot be opened
// gives the same empty set as an empty one.
std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

std::string read_value(const char* app, const char* key, uint32_t room = 256) {
    char buf[256];
    uint32_t size = room;
    if (!pm::profile_read(app, key, buf, &size)) return "<none>";
    return std::string(buf, size);
}

// path is set but not yet taken into use, so a test can first put a file, a link or a directory
// there.
class Profile : public ::testing::Test {
  protected:
    void SetUp() override { path = dir.at("config/pagrel/OS2.INI"); }
    // Runs while dir still exists, since members are destroyed after TearDown, so the next test
    // does not start with a profile in a removed directory.
    void TearDown() override { pm::profile_use_file(nullptr); }
    pmtest::TempDir dir;
    std::string path;
};

TEST_F(Profile, FirstUseCreatesItWithTheSystemsOwnSettings) {
    pm::profile_use_file(path.c_str());
    EXPECT_STREQ(pm::profile_path(), path.c_str());
    ASSERT_TRUE(host_file_exists(path));
    EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), 2000);
    struct stat st;
    ASSERT_EQ(stat(dir.at("config/pagrel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The directory's mode is compared exactly, but for the file it matters only that group and
    // others have no rights.
    EXPECT_EQ(st.st_mode & 0077, 0u);  // the user's alone
    std::string text = read_host_file(path);
    EXPECT_NE(text.find("[PM_ControlPanel]\nLogoDisplayTime=2000\n"), std::string::npos) << text;
}

TEST_F(Profile, AnExistingFileIsLeftAsItIs) {
    dir.write("config/pagrel/OS2.INI", "[Other]\nk=v\n");
    pm::profile_use_file(path.c_str());
    EXPECT_EQ(read_host_file(path), "[Other]\nk=v\n");
    // The default comes back because settings are put into a file that is being made, not added to
    // one that already exists.
    EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), -1);
}

TEST_F(Profile, WhateverIsThereReadingNeverFails) {
    // In these rows Options is either absent or cut in the middle of a hex pair, "0A1", so reading
    // it must fail and give the default.
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"cut short", "[Pagrel]\nOptions=hex:0A1"},
        {"cut in a key", "[Keep]\nk=v\n[Pagrel]\nOpt"},
        {"binary garbage", "\x00\x01\xFF\xFE[[[\n===\n\x7F\n[Keep]\nk=v\n\x00\x00"s},
        {"only line ends", "\n\n\r\n\n"},
    };
    for (const Case& c : cases) {
        dir.write("config/pagrel/OS2.INI", c.content);
        pm::profile_use_file(path.c_str());
        uint32_t size = 50;
        char buf[50];
        EXPECT_FALSE(pm::profile_read("Pagrel", "Options", buf, &size)) << c.what;
        EXPECT_EQ(pm::profile_read_int("Pagrel", "Options", 77), 77) << c.what;
        // A write works and keeps the readable key.
        EXPECT_EQ(pm::profile_write("Pagrel", "Options", "12345", 5), ProfileStatus::kWritten)
            << c.what;
        EXPECT_EQ(read_value("Pagrel", "Options"), "12345") << c.what;
        // Applies to the rows whose [Keep] section is complete; the write must carry that key over
        // from among the damaged lines.
        if (c.content.find("[Keep]\nk=v\n") != std::string::npos) {
            EXPECT_EQ(read_value("Keep", "k"), "v") << c.what;
        }
    }
}

// The read calls the process makes while `work` runs (a look at the count takes reads itself,
// as many each time, so a look around nothing is taken off).
long reads_during(const std::function<void()>& work) {
    // Linux counts a process's read calls in the syscr line of /proc/self/io. The number starts 7
    // characters after the match, the length of "syscr: ".
    auto look = [] {
        std::string io = read_host_file("/proc/self/io");
        size_t at = io.find("syscr: ");
        return at == std::string::npos ? -1L : std::atol(io.c_str() + at + 7);
    };
    long a = look();
    long b = look();
    work();
    long c = look();
    // b - a is the cost of one look, and c - b is the work plus one look. With counts of 10, 12
    // and 15, a look costs 2 and the work made 1 read.
    return (c - b) - (b - a);
}

TEST_F(Profile, AnUnchangedFileIsReadOnceAndEveryChangeIsSeen) {
    dir.write("config/pagrel/OS2.INI", "[A]\nk=1\n");
    pm::profile_use_file(path.c_str());
    // A version just made is read each time, as disks keep times of change coarsely; one that has
    // stood for a while is read once.
    EXPECT_EQ(read_value("A", "k"), "1");
    EXPECT_GT(reads_during([] { read_value("A", "k"); }), 0) << "a young version is read again";
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    while (std::time(nullptr) - st.st_ctim.tv_sec <= 3) usleep(20000);
    // This read may still go to the disk, as the version was too young to be kept before. The
    // three counted afterwards must not.
    read_value("A", "k");
    auto three_reads = [] {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(read_value("A", "k"), "1");
    };
    EXPECT_EQ(reads_during(three_reads), 0) << "a settled version is not read again";

    // The rows run in order and each starts from what the last one left: "made again" needs
    // "removed" before it. The first two keep the length at 8 bytes, so the size alone cannot give
    // the change away.
    struct Change {
        const char* what;
        std::function<void()> make;
        std::string expected;
    } changes[] = {
        {"replaced by a rename, same length",
         [&] {
             dir.write("config/pagrel/new", "[A]\nk=2\n");
             // A rename puts another file under the same name, while the next row writes to the
             // name directly; both ways of saving have to be noticed.
             rename(dir.at("config/pagrel/new").c_str(), path.c_str());
         },
         "2"},
        {"written in place, same length", [&] { dir.write("config/pagrel/OS2.INI", "[A]\nk=3\n"); },
         "3"},
        {"grown", [&] { dir.write("config/pagrel/OS2.INI", "[A]\nk=44\n"); }, "44"},
        {"removed", [&] { unlink(path.c_str()); }, "<none>"},
        {"made again", [&] { dir.write("config/pagrel/OS2.INI", "[A]\nk=5\n"); }, "5"},
        {"written by the program", [&] { pm::profile_write("A", "k", "6", 1); }, "6"},
    };
    for (const Change& c : changes) {
        c.make();
        // Read straight after the change, without a wait, so a value kept from before would show
        // here.
        EXPECT_EQ(read_value("A", "k"), c.expected) << c.what;
    }
}

TEST_F(Profile, AProfileThatCannotExistReadsAsEmptyAndRefusesWritesSayingWhy) {
    dir.write("file", "x");
    // Makes a directory with the profile's own name. The other obstacle is a regular file standing
    // where the profile's directory should be.
    dir.make_dir("a-directory/OS2.INI");
    struct Case {
        std::string path;
        ProfileStatus why;
    } cases[] = {
        {dir.at("file/OS2.INI"), ProfileStatus::kNoDirectory},
        {dir.at("a-directory/OS2.INI"), ProfileStatus::kNotAFile},
        {"", ProfileStatus::kNoDirectory},
    };
    for (const Case& c : cases) {
        pm::profile_use_file(c.path.c_str());
        EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), -1) << c.path;
        EXPECT_EQ(read_value(kSystem, kLogo), "<none>") << c.path;
        // Both kinds of write must give the same reason, and a failed first one must not change
        // what the second one says.
        EXPECT_EQ(pm::profile_write("Pagrel", "Options", "x", 1), c.why) << c.path;
        EXPECT_EQ(pm::profile_write_int("Pagrel", "Count", 1), c.why) << c.path;
    }
    // The directory in the profile's place must not have been used as somewhere to put a file.
    EXPECT_EQ(names_in(dir.at("a-directory/OS2.INI")), std::set<std::string>{});
}

TEST_F(Profile, RecordsLargerThanTheBufferAreRefusedWithTheirLength) {
    pm::profile_use_file(path.c_str());
    // One byte below, exactly at and one byte above the 50 that the reader is told. The record of
    // 51 is refused, yet size comes back as 51, so a caller can learn how much room it needs.
    for (uint32_t stored : {49u, 50u, 51u}) {
        std::string record(stored, '\0');
        // The factor spreads the bytes over the whole range, beginning with a zero byte, so the
        // record is neither text nor a terminated string.
        for (uint32_t i = 0; i < stored; ++i) record[i] = static_cast<char>(i * 37);
        ASSERT_EQ(pm::profile_write("Pagrel", "Options", record.data(), stored),
                  ProfileStatus::kWritten);
        char buf[64];
        // buf is larger than the 50 bytes named in size, and the filler makes a write past them
        // visible at buf[50].
        std::memset(buf, 0xEE, sizeof buf);
        uint32_t size = 50;
        bool ok = pm::profile_read("Pagrel", "Options", buf, &size);
        EXPECT_EQ(ok, stored <= 50) << stored;
        EXPECT_EQ(size, stored);
        if (ok) {
            EXPECT_EQ(std::string(buf, size), record);
        }
        EXPECT_EQ(static_cast<unsigned char>(buf[50]), 0xEE);  // nothing past the buffer
    }
    // Starts at 99 so that the 0 below must have been set by the call.
    uint32_t size = 99;
    EXPECT_FALSE(pm::profile_read("Pagrel", "Absent", nullptr, &size));
    EXPECT_EQ(size, 0u);
    // An empty value is stored and is not the same as a missing one: both give size 0, but reading
    // returns true here and false for Absent. Null data is accepted because the length is 0; with
    // length 5 below it is refused.
    ASSERT_EQ(pm::profile_write("Pagrel", "Empty", nullptr, 0), ProfileStatus::kWritten);
    size = 0;
    EXPECT_TRUE(pm::profile_read("Pagrel", "Empty", nullptr, &size));
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(pm::profile_read("Pagrel", "Options", nullptr, nullptr));
    EXPECT_EQ(pm::profile_write("Pagrel", "Options", nullptr, 5), ProfileStatus::kFailed);
}

TEST_F(Profile, ValuesAreStoredReadablyAndLosslessly) {
    pm::profile_use_file(path.c_str());
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    ASSERT_EQ(pm::profile_write("Pagrel", "Bytes", all.data(), 256), ProfileStatus::kWritten);
    ASSERT_EQ(pm::profile_write("Pagrel", "Text", "plain text", 10), ProfileStatus::kWritten);
    // Stored as it is, this text would read back as a single zero byte, so it must be written in
    // hex to return as six characters.
    ASSERT_EQ(pm::profile_write("Pagrel", "Tricky", "hex:00", 6), ProfileStatus::kWritten);
    ASSERT_EQ(pm::profile_write_int("Pagrel", "Number", -305), ProfileStatus::kWritten);
    // The value fills the 256 bytes of room exactly, which must still count as fitting.
    EXPECT_EQ(read_value("Pagrel", "Bytes", 256), all);
    EXPECT_EQ(read_value("Pagrel", "Tricky"), "hex:00");
    EXPECT_EQ(pm::profile_read_int("Pagrel", "Number", 0), -305);
    std::string text = read_host_file(path);
    // The newline in front makes sure that Text is a whole key at the start of a line, not the
    // tail of another one.
    EXPECT_NE(text.find("\nText=plain text\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nNumber=-305\n"), std::string::npos) << text;
}

TEST_F(Profile, OtherKeysAndTheUsersLinesSurviveWrites) {
    dir.write("config/pagrel/OS2.INI", "; my own notes\n[PM_ControlPanel]\nLogoDisplayTime=0\n");
    pm::profile_use_file(path.c_str());
    ASSERT_EQ(pm::profile_write("A", "one", "1", 1), ProfileStatus::kWritten);
    ASSERT_EQ(pm::profile_write("B", "two", "2", 1), ProfileStatus::kWritten);
    ASSERT_EQ(pm::profile_write("A", "three", "3", 1), ProfileStatus::kWritten);
    // Changes a key that exists, after another was added to the same section, so replacing and
    // adding are mixed.
    ASSERT_EQ(pm::profile_write("A", "one", "uno", 3), ProfileStatus::kWritten);
    EXPECT_EQ(read_value("A", "one"), "uno");
    EXPECT_EQ(read_value("B", "two"), "2");
    EXPECT_EQ(read_value("A", "three"), "3");
    // The user's 0 must outlast the writes; 2000 here would mean that the defaults had been put
    // back over it.
    EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), 0);
    // rfind with position 0 can match at the very start alone, so this asks whether the text
    // begins with the note.
    EXPECT_EQ(read_host_file(path).rfind("; my own notes\n", 0), 0u);
    // Nothing but the profile is left in the directory, not even a hidden file.
    EXPECT_EQ(names_in(dir.at("config/pagrel")), std::set<std::string>{"OS2.INI"});
}

TEST_F(Profile, Integers) {
    // The whole value must be one decimal number that fits in 32 bits. Blanks around it, a plus
    // sign and one closing zero byte are allowed. 2147483647 is read, while 2147483648 is one too
    // many and gives the default, as does "12x"; nothing is clamped or read in part.
    struct Case {
        std::string stored;
        int32_t value;  // what reading with the default 42 gives
    } cases[] = {
        {"2000", 2000},
        {"-7", -7},
        {"+5", 5},
        {" 15 ", 15},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 42},
        {"-2147483649", 42},
        {"99999999999999999999", 42},
        {"12x", 42},
        {"x12", 42},
        {"", 42},
        {" ", 42},
        {"-", 42},
        {"1 2", 42},
        {"7\0"s, 7},
        {"\x08\x00"s, 42},
    };
    pm::profile_use_file(path.c_str());
    EXPECT_EQ(pm::profile_read_int("Pagrel", "Absent", 42), 42);
    for (const Case& c : cases) {
        // The length is passed along, so the rows with a zero byte are stored with it.
        ASSERT_EQ(pm::profile_write("Pagrel", "N", c.stored.data(),
                                    static_cast<uint32_t>(c.stored.size())),
                  ProfileStatus::kWritten);
        EXPECT_EQ(pm::profile_read_int("Pagrel", "N", 42), c.value) << c.stored;
    }
    // The ends of the range must survive the way through text. INT32_MIN has no positive
    // counterpart, so negating it to print the digits would overflow.
    for (int32_t v : {0, 1, -1, INT32_MAX, INT32_MIN}) {
        ASSERT_EQ(pm::profile_write_int("Pagrel", "N", v), ProfileStatus::kWritten);
        EXPECT_EQ(pm::profile_read_int("Pagrel", "N", 42), v);
    }
}

TEST_F(Profile, NamesThatCannotBeStoredAreRefused) {
    pm::profile_use_file(path.c_str());
    // Taken after profile_use_file has made the file, so it holds the default settings, and a
    // refused write must leave just those.
    std::string before = read_host_file(path);
    for (const char* bad : {"", "a=b", "[x]", "new\nline", " pad"}) {
        // The bad name is tried once as the section and once as the key, with the other one good,
        // so both checks are reached.
        EXPECT_EQ(pm::profile_write(bad, "k", "v", 1), ProfileStatus::kBadName) << bad;
        EXPECT_EQ(pm::profile_write("app", bad, "v", 1), ProfileStatus::kBadName) << bad;
        EXPECT_EQ(pm::profile_read_int(bad, "k", 3), 3);
    }
    EXPECT_EQ(pm::profile_write(nullptr, "k", "v", 1), ProfileStatus::kBadName);
    EXPECT_EQ(pm::profile_read_int(nullptr, nullptr, 3), 3);
    EXPECT_EQ(read_host_file(path), before);
}

TEST_F(Profile, ADeletedProfileIsCreatedAgainOnTheNextWrite) {
    pm::profile_use_file(path.c_str());
    ASSERT_EQ(unlink(path.c_str()), 0);
    // Reading must not bring the file back; the default shows that it is still missing.
    EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), -1);
    ASSERT_EQ(pm::profile_write_int("Pagrel", "N", 5), ProfileStatus::kWritten);
    // The write that makes the file again puts the default settings in along with its own key.
    EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), 2000);
    EXPECT_EQ(pm::profile_read_int("Pagrel", "N", -1), 5);
}

TEST_F(Profile, AProfileThatIsALinkStaysALink) {
    dir.write("dotfiles/OS2.INI", "[A]\nk=v\n");
    dir.make_dir("config/pagrel");
    ASSERT_EQ(symlink(dir.at("dotfiles/OS2.INI").c_str(), path.c_str()), 0);
    pm::profile_use_file(path.c_str());
    ASSERT_EQ(pm::profile_write("A", "j", "w", 1), ProfileStatus::kWritten);
    // lstat looks at the link itself, where stat would follow it. Putting a new file over path by
    // a rename would have replaced the link, so the new text has to reach the target instead.
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_host_file(dir.at("dotfiles/OS2.INI")), "[A]\nk=v\nj=w\n");
}

// A link to a profile that does not exist yet: the profile is made where the link points, or
// nothing is made at all; the link stays a link.
TEST_F(Profile, ALinkToNoFileYetGetsItsTargetMadeOrNothing) {
    struct Case {
        const char* what;
        const char* link;     // where config/pagrel/OS2.INI points
        const char* created;  // the file that holds the profile afterwards, or null
        ProfileStatus why;    // what the write says
    } cases[] = {
        {"absolute", "", "dotfiles/OS2.INI", ProfileStatus::kWritten},
        {"relative", "../../dotfiles/OS2.INI", "dotfiles/OS2.INI", ProfileStatus::kWritten},
        {"through a second link", "../../dotfiles/second", "dotfiles/OS2.INI",
         ProfileStatus::kWritten},
        {"into a missing directory", "../../nowhere/OS2.INI", nullptr, ProfileStatus::kNoDirectory},
        {"a loop", "loop", nullptr, ProfileStatus::kNotAFile},
    };
    for (const Case& c : cases) {
        pmtest::TempDir place;
        std::string p = place.at("config/pagrel/OS2.INI");
        place.make_dir("config/pagrel");
        place.make_dir("dotfiles");
        // An empty link in the table stands for the absolute path, which is known only once this
        // round's directory exists. The relative ones are resolved from config/pagrel, hence the
        // two steps up.
        std::string to = *c.link ? c.link : place.at("dotfiles/OS2.INI");
        ASSERT_EQ(symlink(to.c_str(), p.c_str()), 0);
        // A relative link inside dotfiles, so following it must start from dotfiles and not from
        // the directory of the first link.
        ASSERT_EQ(symlink("OS2.INI", place.at("dotfiles/second").c_str()), 0);
        // Points to itself. It is made in every round, not just for the loop row, so the expected
        // listing below is the same for all.
        ASSERT_EQ(symlink("loop", place.at("config/pagrel/loop").c_str()), 0);
        pm::profile_use_file(p.c_str());
        EXPECT_EQ(pm::profile_write("A", "k", "v", 1), c.why) << c.what;
        struct stat st;
        ASSERT_EQ(lstat(p.c_str(), &st), 0) << c.what;
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.what;
        EXPECT_EQ(names_in(place.at("config/pagrel")), (std::set<std::string>{"OS2.INI", "loop"}))
            << c.what;
        if (c.created) {
            // Shows that the target was made with the default settings, not with the written key
            // alone.
            EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), 2000) << c.what;
            EXPECT_EQ(read_value("A", "k"), "v") << c.what;
            EXPECT_EQ(names_in(place.at("dotfiles")), (std::set<std::string>{"OS2.INI", "second"}))
                << c.what;
        } else {
            EXPECT_EQ(names_in(place.at("dotfiles")), std::set<std::string>{"second"}) << c.what;
            // A missing directory at the far end of a link is not made, unlike the profile's own
            // directory on first use.
            EXPECT_FALSE(host_file_exists(place.at("nowhere"))) << c.what;
        }
        // place is removed at the end of this round, so the profile in it is let go first.
        pm::profile_use_file(nullptr);
    }
}

// Something that is not a file (a device, a pipe, a directory) is not a profile: nothing is made
// beside it, reading finds nothing and does not wait, writing fails.
TEST_F(Profile, WhatIsNotARegularFileIsLeftAlone) {
    dir.make_dir("ini");
    // Nobody writes to this pipe, so an ordinary blocking open for reading would hang here.
    ASSERT_EQ(mkfifo(dir.at("ini/fifo").c_str(), 0600), 0);
    dir.make_dir("ini/directory");
    // Someone else's file may already be there, and the check at the end counts only if it was
    // not.
    bool dev_null_lock_was_there = host_file_exists("/dev/null.lock");
    for (std::string p : {"/dev/null"s, dir.at("ini/fifo"), dir.at("ini/directory")}) {
        pm::profile_use_file(p.c_str());
        EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), -1) << p;
        EXPECT_EQ(pm::profile_write("A", "k", "v", 1), ProfileStatus::kNotAFile) << p;
    }
    EXPECT_EQ(names_in(dir.at("ini")), (std::set<std::string>{"directory", "fifo"}));
    EXPECT_EQ(names_in(dir.at("ini/directory")), std::set<std::string>{});
    if (!dev_null_lock_was_there) {
        EXPECT_FALSE(host_file_exists("/dev/null.lock"));
    }
}

// A writer killed at any moment leaves the profile whole, and the next write clears what it
// left behind.
TEST_F(Profile, AWriterKilledAtAnyMomentLeavesNothingBehindTheNextWrite) {
    pm::profile_use_file(path.c_str());
    // Thirty rounds with delays from 0 to 5800 microseconds, so the kill lands at different points
    // of a write, or before the first one.
    for (int kill_after_us = 0; kill_after_us < 6000; kill_after_us += 200) {
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // The child stays in this loop until it is killed and so does not go on into the rest
            // of the test. The mask keeps i between 0 and 65535.
            for (int32_t i = 0;; i = (i + 1) & 0xFFFF) pm::profile_write_int("Busy", "n", i);
        }
        usleep(static_cast<useconds_t>(kill_after_us));
        ::kill(writer, SIGKILL);
        // Waiting makes sure that the writer is gone, and its lock with it, before the profile is
        // read.
        ASSERT_EQ(waitpid(writer, nullptr, 0), writer);
        ASSERT_EQ(pm::profile_read_int(kSystem, kLogo, -1), 2000) << kill_after_us;
    }
    // Kills may have left a temporary file, and this one finished write has to clear it before the
    // directory is listed.
    ASSERT_EQ(pm::profile_write_int("Busy", "n", -1), ProfileStatus::kWritten);
    EXPECT_EQ(names_in(dir.at("config/pagrel")), std::set<std::string>{"OS2.INI"});
    EXPECT_EQ(pm::profile_read_int("Busy", "n", 0), -1);
}

// A temporary file that a killed writer left is cleared when the profile is next taken into use,
// if no writer holds the lock then; the lock is only tried, so a holder costs no wait.
TEST_F(Profile, ALeftTemporaryFileIsClearedAtStartWhenNoWriterIsBusy) {
    const std::string temp = dir.at("config/pagrel/.OS2.INI.tmp");
    for (bool held : {false, true}) {
        dir.write("config/pagrel/OS2.INI", "[A]\nk=v\n");
        // Holds another value than the profile, so "half" would show up below if the leftover were
        // taken for the real file.
        dir.write("config/pagrel/.OS2.INI.tmp", "[A]\nk=half");
        // flock belongs to the open file description, so a lock taken through this one also stands
        // in the way of the profile code in the same process.
        int lock = ::open(dir.at("config/pagrel").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        if (held) {
            ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
        }
        auto start = std::chrono::steady_clock::now();
        pm::profile_use_file(path.c_str());
        double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::close(lock);
        // The leftover must be gone when the lock was free and still there when it was held, since
        // a holder may be writing it at that moment.
        EXPECT_EQ(host_file_exists(temp), held) << held;
        EXPECT_LT(waited, 1.0) << held;
        EXPECT_EQ(read_host_file(path), "[A]\nk=v\n") << held;
        EXPECT_EQ(read_value("A", "k"), "v") << held;
        pm::profile_use_file(nullptr);
    }
}

// A profile over 1 MB is not one: a write says so and leaves it as it is.
TEST_F(Profile, AWriteToAFileTooLargeSaysSoAndChangesNothing) {
    // The filler alone is 1048576 bytes and the first two lines add 8, so the file is just above 1
    // MB. Its start is valid, so only the size speaks against it.
    std::string big = "[A]\nk=v\n" + std::string(1u << 20, ';');
    dir.write("config/pagrel/OS2.INI", big);
    // Capturing starts before the file is taken into use, so a message from that step counts
    // towards the single line expected too.
    testing::internal::CaptureStderr();
    pm::profile_use_file(path.c_str());
    EXPECT_EQ(pm::profile_write("A", "k", "w", 1), ProfileStatus::kTooLarge);
    EXPECT_EQ(pm::profile_write("A", "k", "w", 1), ProfileStatus::kTooLarge);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_host_file(path), big);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(names_in(dir.at("config/pagrel")), std::set<std::string>{"OS2.INI"});
}

// Fills the directory's disk: writes a file there until no byte more fits.
bool fill_disk(const std::string& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    char block[512] = {};
    // Goes on until a write gives 0 or an error. Blocks of 512 bytes fill the remainder closely.
    while (::write(fd, block, sizeof block) > 0) {
    }
    // Looked at before close, which could change errno. Another error than a full disk makes the
    // function return false.
    bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// The exit code of the child that cannot have a disk of its own (no right to mount one).
constexpr int kNoDiskOfItsOwn = 125;

// On a full disk the write fails and says so, and nothing is left changed or behind. The disk is
// a small memory disk that only a child process sees; without the right to mount one the test
// is skipped.
TEST_F(Profile, AFullDiskIsToldAndChangesNothing) {
    dir.make_dir("disk");
    const std::string disk = dir.at("disk");
    // The mounts are made in a child because unshare would move the test process itself into the
    // new namespace for all later tests.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: first a mount namespace of its own, then every mount made private so
        // that nothing spreads back to the host, and last the 16 KB disk. The disk goes away with
        // the child's namespace.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
            _exit(kNoDiskOfItsOwn);
        const std::string profile = disk + "/OS2.INI";
        const std::string before = "[A]\nk=v\n";
        int fd = ::open(profile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The profile is written before the filler takes the remaining space. Exit codes 1 to 5
        // tell the parent which step failed.
        if (fd < 0 || ::write(fd, before.data(), before.size()) != ssize_t(before.size())) _exit(1);
        ::close(fd);
        if (!fill_disk(disk + "/filler")) _exit(2);
        pm::profile_use_file(profile.c_str());
        // Much larger than the one byte it is to replace, so the new text cannot fit into what the
        // filler leaves over.
        std::string value(2000, 'x');
        if (pm::profile_write("A", "k", value.data(), 2000) != ProfileStatus::kDiskFull) _exit(3);
        if (read_host_file(profile) != before) _exit(4);
        // The filler is the test's own; any third name would be a leftover from the failed write.
        if (names_in(disk) != std::set<std::string>{"OS2.INI", "filler"}) _exit(5);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child's own code for "no right to mount" is told apart from a failure and skips the
    // test.
    if (WEXITSTATUS(status) == kNoDiskOfItsOwn) GTEST_SKIP() << "cannot mount a disk of its own";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Profile, AWriteTheUserMayNotMakeChangesNothing) {
    struct Case {
        const char* what;
        // In the first row the open directory would let a new file be renamed over the read-only
        // one, so the file's own mode has to be respected. In the other two the file is writable
        // but nothing can be made beside it.
        mode_t dir_mode, file_mode;
        bool lock_file_there;  // a lock file the user may open and lock
    } cases[] = {
        {"read-only file in an open directory", 0777, 0444, false},
        {"read-only directory", 0555, 0666, false},
        {"read-only directory with a lock file", 0555, 0666, true},
    };
    for (const Case& c : cases) {
        pmtest::TempDir place;
        std::string p = place.at("ini/OS2.INI");
        place.write("ini/OS2.INI", "[A]\nk=v\n", c.file_mode);
        if (c.lock_file_there) place.write("ini/OS2.INI.lock", "", 0666);
        // Comes after the files are made, because a directory with mode 0555 takes no new entries
        // from an ordinary user.
        chmod(place.at("ini").c_str(), c.dir_mode);
        std::set<std::string> before = names_in(place.at("ini"));
        bool possible = false;
        int status = pmtest::run_as_ordinary_user(
            [&p] {
                pm::profile_use_file(p.c_str());
                if (pm::profile_write("A", "k", "changed", 7) != ProfileStatus::kNoAccess) return 1;
                if (pm::profile_write_int("B", "n", 1) != ProfileStatus::kNoAccess) return 2;
                char buf[8];
                uint32_t size = sizeof buf;
                // Reading must go on working after the refused writes, and still give the old
                // value of one byte instead of "changed".
                return pm::profile_read("A", "k", buf, &size) && size == 1 ? 0 : 3;
            },
            &possible);
        if (!possible) GTEST_SKIP() << "running as root and cannot become an ordinary user";
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_EQ(read_host_file(p), "[A]\nk=v\n") << c.what;
        // before was taken after the lock file was made, so that file has to remain and nothing
        // may join it.
        EXPECT_EQ(names_in(place.at("ini")), before) << c.what;
    }
}

// The key the n-th writer gives its i-th value.
std::string RaceKey(int n, int i) {
    // Value 7 of writer 1 goes under P1_7. The writer's number keeps the two sets of keys apart.
    std::string key(1, 'P');
    key += std::to_string(n);
    key += '_';
    key += std::to_string(i);
    return key;
}

// Two programs that write different keys at the same time: neither loses a key, and a reader
// never meets a torn file.
TEST_F(Profile, TwoProcessesWritingAtOnceLoseNothing) {
    pm::profile_use_file(path.c_str());
    // The two children make 300 keys between them, and the loop at the end looks for every one.
    constexpr int kWrites = 150;
    pid_t children[2];
    for (int n = 0; n < 2; ++n) {
        children[n] = fork();
        ASSERT_GE(children[n], 0);
        if (children[n] == 0) {
            for (int i = 0; i < kWrites; ++i) {
                std::string key = RaceKey(n, i);
                if (pm::profile_write_int("Race", key.c_str(), i) != ProfileStatus::kWritten)
                    _exit(1);
                // Exit code 2 means that a reader met a file without its default settings, which
                // is how a torn one would look.
                if (pm::profile_read_int(kSystem, kLogo, -1) != 2000) _exit(2);
                if (pm::profile_read_int("Race", key.c_str(), -1) != i) _exit(3);
                std::string first = RaceKey(n, 0);
                // Goes back to the writer's very first key in each round. It would vanish if the
                // other process wrote out a copy of the file it had read before that key was
                // added.
                if (pm::profile_read_int("Race", first.c_str(), -1) != 0) _exit(4);
            }
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // The parent reads after both children have ended, so a key that one writer dropped from the
    // other's work is missed here.
    for (int n = 0; n < 2; ++n)
        for (int i = 0; i < kWrites; ++i) {
            std::string key = RaceKey(n, i);
            EXPECT_EQ(pm::profile_read_int("Race", key.c_str(), -1), i) << key;
        }
    EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), 2000);
    EXPECT_EQ(names_in(dir.at("config/pagrel")), std::set<std::string>{"OS2.INI"});
}

// Where the profile lives, from the environment.
class ProfileLocation : public Profile {
  protected:
    // Saves the variables before a test changes them. An empty optional marks one that was not
    // set, which is not the same as set to nothing.
    void SetUp() override {
        Profile::SetUp();
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
    }
    // The environment belongs to the whole process, so a changed HOME would reach later tests.
    // Variables that were not set before are removed again, not left empty.
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        Profile::TearDown();
    }
    static constexpr const char* kNames[] = {"PAGREL_PROFILE", "XDG_CONFIG_HOME", "HOME"};
    std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(ProfileLocation, ChosenFromTheEnvironment) {
    // PAGREL_PROFILE comes first if it is not empty, then XDG_CONFIG_HOME if it is an absolute
    // path, then .config under HOME. The value "relative/xdg" is passed over for HOME, as an empty
    // one is. The expected paths all differ, so a file made in an earlier row cannot satisfy a
    // later one.
    struct Case {
        const char* profile;
        std::string xdg;
        std::string home;
        std::string expected;
    } cases[] = {
        {"explicit.ini", dir.at("xdg"), dir.at("home"), "explicit.ini"},
        {nullptr, dir.at("xdg"), dir.at("home"), dir.at("xdg/pagrel/OS2.INI")},
        {"", dir.at("xdg2"), dir.at("home"), dir.at("xdg2/pagrel/OS2.INI")},
        {nullptr, "relative/xdg", dir.at("home"), dir.at("home/.config/pagrel/OS2.INI")},
        {nullptr, "", dir.at("home2"), dir.at("home2/.config/pagrel/OS2.INI")},
    };
    for (Case& c : cases) {
        // The table holds just the file's name for an explicit profile; the full path is filled in
        // here, so the loop variable is not const.
        if (c.profile && *c.profile) c.expected = dir.at(c.profile);
        // Three states are needed: null removes the variable, an empty string sets it to nothing,
        // and a name becomes a full path.
        if (c.profile)
            setenv("PAGREL_PROFILE", *c.profile ? dir.at(c.profile).c_str() : "", 1);
        else
            unsetenv("PAGREL_PROFILE");
        setenv("XDG_CONFIG_HOME", c.xdg.c_str(), 1);
        setenv("HOME", c.home.c_str(), 1);
        pm::profile_init();
        EXPECT_EQ(std::string(pm::profile_path()), c.expected);
        // Reading 2000 shows that the file was really made at that place, its missing directories
        // included.
        EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), 2000) << c.expected;
    }
}

}  // namespace

namespace {

// The steady clock does not jump when the host's time is set, so the limits below measure real
// waiting.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writers lock the profile's directory. While another open file description holds that lock,
// reading never waits, and start-up (making a missing profile, then its first write) waits at
// most once before it gives up.
TEST_F(Profile, ALockHeldElsewhereMakesOnlyOneWriteWaitAndNoReadWait) {
    pm::profile_use_file(path.c_str());
    ASSERT_EQ(pm::profile_write("App", "Key", "a", 1), ProfileStatus::kWritten);
    int held = ::open(dir.at("config/pagrel").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // Held through a description of the test's own, so the profile code sees it as a foreign lock
    // although both run in one process.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    auto start = std::chrono::steady_clock::now();
    // The file exists, so taking it into use has nothing to write and must not wait for the lock.
    pm::profile_use_file(path.c_str());
    EXPECT_EQ(read_value("App", "Key"), "a");
    EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), 2000);
    EXPECT_LT(seconds_since(start), 1.0) << "reading an existing profile waited";

    ASSERT_EQ(unlink(path.c_str()), 0);
    start = std::chrono::steady_clock::now();
    pm::profile_use_file(path.c_str());  // would make the file: waits, then gives up
    EXPECT_GE(seconds_since(start), 1.0);
    EXPECT_FALSE(host_file_exists(path));
    start = std::chrono::steady_clock::now();
    // The wait was already spent in profile_use_file, so this write has to report kInUse at once.
    // Waiting again would double the delay at start-up.
    EXPECT_EQ(pm::profile_write("App", "Key", "b", 1), ProfileStatus::kInUse);
    EXPECT_EQ(pm::profile_read_int("App", "Key", -1), -1);
    EXPECT_LT(seconds_since(start), 1.0) << "a second wait for the same holder";

    ::close(held);
    // The very same holder has let go, so having given up before must not make later writes fail
    // without trying.
    EXPECT_EQ(pm::profile_write("App", "Key", "c", 1), ProfileStatus::kWritten)
        << "the lock is free again";
    EXPECT_EQ(read_value("App", "Key"), "c");
    // The attempt at start-up made no file, so it is this late write that also brings in the
    // default settings.
    EXPECT_EQ(pm::profile_read_int(kSystem, kLogo, -1), 2000);
    EXPECT_EQ(names_in(dir.at("config/pagrel")), std::set<std::string>{"OS2.INI"});
}

}  // namespace
