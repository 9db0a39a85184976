// Host names that hold a '\', the platform's path separator: they are shown with the substitute
// character, and the shown name opens the host file (in a directory search, in a host argument
// and in the current directory alike).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/cp850.h"
#include "platform/kernel/kernel.h"
#include "tests/support/platform/temp_dir.h"

namespace {

using pmtest::TempDrives;

const std::string kSub(1, static_cast<char>(pm::kCp850Substitute));

using pmtest::contents_of;
using pmtest::list_names;

class BackslashName : public ::testing::Test {
  protected:
    void SetUp() override {
        drives.c.write("a\\b.txt", "inside");
        drives.c.write("dir\\x/in.txt", "deeper");
    }
    TempDrives drives;
};

TEST_F(BackslashName, AListedNameOpensItsFile) {
    EXPECT_EQ(list_names("C:\\*.TXT", 0), std::vector<std::string>{"a" + kSub + "b.txt"});
    for (const std::string& name : list_names("C:\\*.TXT", 0)) {
        EXPECT_EQ(contents_of("C:\\" + name), "inside");
        EXPECT_EQ(contents_of(name), "inside");   // against the current directory
    }
    EXPECT_EQ(contents_of("C:\\A" + kSub + "B.TXT"), "inside");   // without regard to case
    // The name as the host writes it is two components, a directory "a" that is not there.
    EXPECT_EQ(contents_of("C:\\a\\b.txt"), "<cannot open>");
}

TEST_F(BackslashName, ADirectoryWithABackslashCanBeEnteredAndShown) {
    const std::string dir = "dir" + kSub + "x";
    EXPECT_EQ(list_names("C:\\*", pm::kAttrDirectory),
              (std::vector<std::string>{".", "a" + kSub + "b.txt", dir}));
    EXPECT_EQ(list_names(("C:\\" + dir + "\\*.*").c_str(), 0), std::vector<std::string>{"in.txt"});
    EXPECT_EQ(contents_of("C:\\" + dir + "\\IN.TXT"), "deeper");
    ASSERT_TRUE(pm::change_directory(("C:\\" + dir).c_str()));
    char current[64];
    ASSERT_TRUE(pm::query_current_directory(0, current, sizeof current));
    EXPECT_EQ(current, dir);
    EXPECT_EQ(contents_of("IN.TXT"), "deeper");
    char path[256];
    pm::host_argument_to_path(drives.c.at("dir\\x/in.txt").c_str(), path, sizeof path);
    EXPECT_EQ(path, "C:\\" + dir + "\\in.txt");
    EXPECT_EQ(contents_of(path), "deeper");
}

}  // namespace
