// Opening and reading files: only regular files, read-only, nothing that can block.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "tests/support/platform/temp_dir.h"

namespace {

using pmtest::TempDrives;

// Opens host files through platform paths and checks what the handles give back: contents, sizes
// and refusals. Each test puts its files into temporary host directories that stand for drives,
// using host names on the one side and drive letters on the other. Some tests map further drives
// by configuring again, which also closes every open file, so it has to come before the opening. A
// failed open yields kNoFile, whereas a read gives 0 both at the end of a file and on a bad
// handle, so the tests check the handle separately.
class Files : public ::testing::Test {
  protected:
    TempDrives drives;
};

// Reads from the current place to the end, chunk bytes at a time, and leaves the handle open. A
// bad handle also reads as 0 and would give an empty text, so check the handle before calling.
std::string read_all(pm::FileHandle f, uint32_t chunk) {
    std::string text;
    std::vector<char> buf(chunk);
    while (uint32_t n = pm::read_file(f, buf.data(), chunk)) text.append(buf.data(), n);
    return text;
}

TEST_F(Files, OnlyRegularFilesOpen) {
    drives.c.write("PLAIN.TXT", "hello");
    drives.c.make_dir("DIR");
    ASSERT_EQ(mkfifo(drives.c.at("FIFO").c_str(), 0644), 0);
    // The link's target is relative to the directory the link is in. It opens because what it
    // leads to is a regular file.
    ASSERT_EQ(symlink("PLAIN.TXT", drives.c.at("LINK").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", drives.c.at("DANGLING").c_str()), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string sock_path = drives.c.at("SOCK");
    // sun_path is a short fixed array. The strict comparison leaves room for the terminating zero,
    // which the copy below includes.
    ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sock_path.c_str(), sock_path.size() + 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(sock, 1), 0);
    // Device files come from the host's own /dev, mapped as an extra drive.
    drives.configure("V=/dev");

    struct Case {
        const char* path;
        bool opens;
    } cases[] = {
        {"C:\\PLAIN.TXT", true},
        {"C:\\LINK", true},
        {"C:\\DIR", false},
        {"C:\\FIFO", false},  // has no writer: opening it must not wait for one
        {"C:\\SOCK", false},
        {"C:\\DANGLING", false},
        {"V:\\NULL", false},
        {"V:\\ZERO", false},
        {"C:\\", false},
        {"C:", false},
        {"", false},
        {"C:\\NOSUCH", false},
        {"R:\\PLAIN.TXT", false},
    };
    for (const Case& c : cases) {
        pm::FileHandle f = pm::open_file(c.path);
        EXPECT_EQ(f != pm::kNoFile, c.opens) << c.path;
        // Also reached with kNoFile, for which closing does nothing.
        pm::close_file(f);
    }
    EXPECT_EQ(pm::open_file(nullptr), pm::kNoFile);
    close(sock);
}

TEST_F(Files, AFileTheUserMayNotReadDoesNotOpen) {
    // Mode 0000 does not stop root, hence the ordinary user below. The second file is the control:
    // if it opens, the refusal of the first is not due to an unreachable directory.
    drives.c.write("SECRET.TXT", "secret", 0000);
    drives.c.write("OPEN.TXT", "open", 0644);
    bool possible = false;
    int status = pmtest::run_as_ordinary_user(
        [] {
            if (pm::open_file("C:\\SECRET.TXT") != pm::kNoFile) return 1;
            pm::FileHandle f = pm::open_file("C:\\OPEN.TXT");
            if (f == pm::kNoFile) return 2;
            char buf[8] = {};
            return pm::read_file(f, buf, 4) == 4 && std::strcmp(buf, "open") == 0 ? 0 : 3;
        },
        &possible);
    // Without the change of user nothing was tested, so the status is not looked at.
    if (!possible) GTEST_SKIP() << "running as root and cannot become an ordinary user";
    EXPECT_EQ(status, 0);
}

TEST_F(Files, ReadsBringWhatArrives) {
    std::string big;
    // The repeating alphabet shows misplaced data: 7000 is 6 more than a multiple of 26, so a
    // chunk lost or read twice shifts the letters after it.
    for (int i = 0; i < 200000; ++i) big += static_cast<char>('a' + i % 26);
    drives.c.write("BIG.DAT", big);
    drives.c.write("SHORT.TXT", "0123456789");
    drives.c.write("EMPTY", "");

    pm::FileHandle f = pm::open_file("BIG.DAT");
    ASSERT_NE(f, pm::kNoFile);
    uint32_t size = 0;
    EXPECT_TRUE(pm::query_file_size(f, &size));
    EXPECT_EQ(size, big.size());
    std::vector<char> buf(65535);
    EXPECT_EQ(pm::read_file(f, buf.data(), 65535), 65535u);  // one call brings it all
    EXPECT_EQ(std::string(buf.data(), 65535), big.substr(0, 65535));
    // The remaining 134465 bytes arrive as 19 full chunks and one of 1465, continuing where the
    // large read stopped.
    EXPECT_EQ(read_all(f, 7000), big.substr(65535));
    pm::close_file(f);

    f = pm::open_file("SHORT.TXT");
    EXPECT_EQ(pm::read_file(f, buf.data(), 100), 10u);  // fewer than asked for
    EXPECT_EQ(pm::read_file(f, buf.data(), 100), 0u);   // then nothing more
    pm::close_file(f);

    f = pm::open_file("EMPTY");
    ASSERT_NE(f, pm::kNoFile);
    EXPECT_TRUE(pm::query_file_size(f, &size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(pm::read_file(f, buf.data(), 10), 0u);
    pm::close_file(f);
}

// Files of the kernel's own file systems say they are empty (or a page long) whatever they
// hold; they read to their end all the same, and one whose read would block reads as empty.
TEST_F(Files, FilesThatSayTheyAreEmptyReadToTheirEnd) {
    drives.configure("P=/proc;S=/sys");
    struct Case {
        const char* path;
        const char* begins;  // what the file's text begins with
    } cases[] = {
        {"P:\\SELF\\STATUS", "Name:"},
        {"P:\\SELF\\MAPS", ""},
        {"S:\\KERNEL\\MM\\TRANSPARENT_HUGEPAGE\\ENABLED", ""},
    };
    // The size reported must be at least what one large read brings, so that a buffer of that size
    // is enough, even where the host itself says 0.
    for (const Case& c : cases) {
        pm::FileHandle f = pm::open_file(c.path);
        if (f == pm::kNoFile) {
            // Only a file on S may be absent; one on P that does not open is a failure.
            EXPECT_EQ(std::string(c.path).rfind("S:", 0), 0u) << c.path << " does not open";
            continue;  // not every kernel has that file
        }
        std::vector<char> buf(65535);
        uint32_t size = 0;
        ASSERT_TRUE(pm::query_file_size(f, &size));
        uint32_t arrived = pm::read_file(f, buf.data(), 65535);
        EXPECT_GT(arrived, 0u) << c.path;
        EXPECT_LE(arrived, size) << c.path;
        EXPECT_EQ(std::string(buf.data(), arrived).rfind(c.begins, 0), 0u) << c.path;
        pm::close_file(f);
    }
    // The kernel's log: an empty file whose read waits for news, for root; others may not open it.
    pm::FileHandle log = pm::open_file("P:\\KMSG");
    if (log != pm::kNoFile) {
        char byte;
        // The result does not matter. A read that waited would hang the test here.
        pm::read_file(log, &byte, 1);  // returns without waiting
        pm::close_file(log);
    }
}

TEST_F(Files, HandlesAreChecked) {
    drives.c.write("A.TXT", "aaaa");
    drives.c.write("B.TXT", "bbbb");
    char buf[8] = {};
    uint32_t size = 0;
    // 0 and 1 are open descriptors in the host process, so a handle passed straight through would
    // act on them.
    for (pm::FileHandle bad : {pm::kNoFile, 0, 1, 12345, -77}) {
        EXPECT_EQ(pm::read_file(bad, buf, 4), 0u) << bad;
        EXPECT_FALSE(pm::query_file_size(bad, &size)) << bad;
        pm::close_file(bad);
    }
    pm::FileHandle a = pm::open_file("A.TXT");
    ASSERT_NE(a, pm::kNoFile);
    EXPECT_EQ(pm::read_file(a, nullptr, 4), 0u);
    EXPECT_FALSE(pm::query_file_size(a, nullptr));
    pm::close_file(a);
    pm::close_file(a);  // twice does no harm
    // A closed handle does not reach the file that takes its place.
    pm::FileHandle b = pm::open_file("B.TXT");
    ASSERT_NE(b, pm::kNoFile);
    // The numbers must differ even though a's place is free again, or the old handle would reach
    // the new file.
    EXPECT_NE(a, b);
    EXPECT_EQ(pm::read_file(a, buf, 4), 0u);
    EXPECT_EQ(pm::read_file(b, buf, 4), 4u);
    EXPECT_STREQ(buf, "bbbb");
    pm::close_file(a);
    EXPECT_EQ(pm::read_file(b, buf, 4), 0u);  // at its end, but still open
    // A read of 0 cannot tell the end of a file from a closed handle; the size query can, and
    // shows that closing a again left b open.
    EXPECT_TRUE(pm::query_file_size(b, &size));
    pm::close_file(b);
}

TEST_F(Files, TheTableOfOpenFilesIsBounded) {
    drives.c.write("A.TXT", "a");
    std::vector<pm::FileHandle> open;
    for (;;) {
        pm::FileHandle f = pm::open_file("A.TXT");
        if (f == pm::kNoFile) break;
        open.push_back(f);
        // Ends the test if opening never gets refused.
        ASSERT_LT(open.size(), 10000u);
    }
    EXPECT_GE(open.size(), 8u);
    // Giving back one handle must make room for exactly the kind of open that was just refused.
    pm::close_file(open.back());
    open.pop_back();
    pm::FileHandle again = pm::open_file("A.TXT");
    EXPECT_NE(again, pm::kNoFile);
    pm::close_file(again);
    for (pm::FileHandle f : open) pm::close_file(f);
}

TEST_F(Files, AFileThatVanishes) {
    drives.c.write("GONE.TXT", "still here");
    pm::FileHandle f = pm::open_file("GONE.TXT");
    ASSERT_NE(f, pm::kNoFile);
    // The host keeps an unlinked file's data for as long as a descriptor is open on it.
    ASSERT_EQ(unlink(drives.c.at("GONE.TXT").c_str()), 0);
    // What was opened can still be read; the name no longer opens.
    char buf[16] = {};
    EXPECT_EQ(pm::read_file(f, buf, sizeof buf - 1), 10u);
    EXPECT_STREQ(buf, "still here");
    pm::close_file(f);
    EXPECT_EQ(pm::open_file("GONE.TXT"), pm::kNoFile);
}

TEST_F(Files, ConfiguringTheKernelClosesEverything) {
    drives.c.write("A.TXT", "aaaa");
    pm::FileHandle f = pm::open_file("A.TXT");
    ASSERT_NE(f, pm::kNoFile);
    // Configuring again makes the old handle invalid, so the read brings nothing although the file
    // is still there.
    drives.configure();
    char buf[4];
    EXPECT_EQ(pm::read_file(f, buf, 4), 0u);
}

}  // namespace
