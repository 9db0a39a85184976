// Searches that ask for names only: the same entries, in the same order, with the same kinds as
// a search that looks at everything, and the host is asked about an entry only where the
// directory read does not say what it is (a link, or a file system that does not report kinds).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "tests/support/platform/temp_dir.h"

namespace {

using pmtest::TempDir;
using pmtest::TempDrives;

constexpr uint8_t kKinds = pm::kAttrDirectory | pm::kAttrHidden;
constexpr uint16_t kAll = 0x17;

// One listed entry: its name and the attributes a names-only search gives.
struct Listed {
    std::string name;
    uint8_t attributes;
    bool operator==(const Listed&) const = default;
};
using Listing = std::vector<Listed>;

std::ostream& operator<<(std::ostream& out, const Listed& l) {
    return out << l.name << "/" << static_cast<int>(l.attributes);
}

// What a search lists, with each entry's attributes cut to the kinds the names-only search gives.
Listing list(const char* pattern, uint16_t mask, pm::FindDetail detail) {
    Listing listed;
    pm::DirEntry e;
    pm::SearchHandle h = pm::find_first(pattern, mask, &e, detail);
    if (h == pm::kNoSearch) return listed;
    do {
        listed.push_back({e.name, static_cast<uint8_t>(e.attributes & kKinds)});
    } while (pm::find_next(h, &e));
    return listed;
}

// A folder the dialog may be shown: how to make it inside dir, and how many of its entries are
// links (the only entries a names-only search looks at when the directory says the kinds).
struct Folder {
    const char* what;
    std::function<void(const TempDir& dir)> make;
    int links;
};

std::vector<Folder> folders() {
    return {
        {"files and directories",
         [](const TempDir& d) {
             for (const char* f : {"a.txt", "B.TXT", "readme", "x.tar.gz", "Zed.doc"})
                 d.write(f, "x");
             d.make_dir("sub");
             d.make_dir("Docs");
         },
         0},
        {"hidden files and directories",
         [](const TempDir& d) {
             d.write(".profile", "x");
             d.write("shown.txt", "x");
             d.make_dir(".config");
             d.make_dir("visible");
         },
         0},
        {"links to directories and files, dangling links, a loop and a FIFO",
         [](const TempDir& d) {
             d.write("file.txt", "x");
             d.make_dir("dir");
             EXPECT_EQ(symlink("dir", d.at("todir").c_str()), 0);
             EXPECT_EQ(symlink("file.txt", d.at("tofile.txt").c_str()), 0);
             EXPECT_EQ(symlink("todir", d.at("tolink").c_str()), 0);
             EXPECT_EQ(symlink("nowhere", d.at("dangling").c_str()), 0);
             EXPECT_EQ(symlink("loop", d.at("loop").c_str()), 0);
             EXPECT_EQ(symlink("dir", d.at(".hiddenlink").c_str()), 0);
             mkfifo(d.at("pipe").c_str(), 0644);
         },
         6},
        {"names that look alike",
         [](const TempDir& d) {
             for (const char* f : {"Same.txt", "same.txt", "SAME.TXT", "same~1.txt"})
                 d.write(f, "x");
             d.make_dir("Twin");
             d.make_dir("twin");
         },
         0},
        {"nothing in it", [](const TempDir&) {}, 0},
    };
}

struct Query {
    const char* pattern;
    uint16_t mask;
};
constexpr Query kQueries[] = {{"*.*", 0},
                              {"*.*", 7},
                              {"*.*", pm::kAttrDirectory},
                              {"*.*", kAll},
                              {"*.*", kAll | pm::kMustHaveDirectory},
                              {"*.TXT", 7},
                              {"T*", kAll}};

class SearchNames : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { pm::hide_entry_types(GetParam()); }
    void TearDown() override { pm::hide_entry_types(false); }
};

// Whether the directory read says what each entry is, or the search must ask.
INSTANTIATE_TEST_SUITE_P(EntryKinds, SearchNames, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "NotReported" : "Reported";
                         });

TEST_P(SearchNames, ListTheSameEntriesAsASearchThatLooksAtEverything) {
    for (const Folder& folder : folders()) {
        SCOPED_TRACE(folder.what);
        TempDrives drives;
        pm::hide_entry_types(GetParam());
        folder.make(drives.c);
        drives.c.make_dir("below");
        ASSERT_TRUE(pm::change_directory("BELOW"));
        for (const char* at : {"C:\\", "C:\\BELOW\\"}) {
            for (const Query& q : kQueries) {
                std::string pattern = std::string(at) + q.pattern;
                SCOPED_TRACE(pattern + " mask " + std::to_string(q.mask));
                Listing full = list(pattern.c_str(), q.mask, pm::FindDetail::kStandard);
                EXPECT_EQ(list(pattern.c_str(), q.mask, pm::FindDetail::kNames), full);
                if (q.mask & pm::kMustHaveDirectory) {
                    for (const Listed& l : full) EXPECT_NE(l.attributes & pm::kAttrDirectory, 0);
                }
            }
        }
    }
}

TEST_P(SearchNames, LookAtAnEntryOnlyWhereTheDirectoryDoesNotSayWhatItIs) {
    for (const Folder& folder : folders()) {
        SCOPED_TRACE(folder.what);
        TempDrives drives;
        pm::hide_entry_types(GetParam());
        folder.make(drives.c);
        const int entries = [&] {
            int n = 0;
            pm::DirEntry e;
            pm::SearchHandle h = pm::find_first("*.*", kAll, &e);
            if (h == pm::kNoSearch) return 0;
            do {
                ++n;
            } while (pm::find_next(h, &e));
            return n - 1;  // without "."
        }();
        for (uint16_t mask : {uint16_t{7}, uint16_t(kAll | pm::kMustHaveDirectory)}) {
            SCOPED_TRACE(mask);
            uint64_t before = pm::entry_lookups();
            list("*.*", mask, pm::FindDetail::kNames);
            uint64_t looked = pm::entry_lookups() - before;
            if (GetParam()) {
                // Every entry of the directory once (the FIFO and the dangling links too), to
                // learn its kind; "." is a directory without asking.
                EXPECT_GE(looked, static_cast<uint64_t>(entries));
                EXPECT_LE(looked, static_cast<uint64_t>(entries) + 3);  // FIFO, dangling, loop
            } else {
                EXPECT_EQ(looked, static_cast<uint64_t>(folder.links));
            }
        }
    }
}

TEST_P(SearchNames, ASearchThatLooksAtEverythingAsksTheHostOnceAnEntry) {
    TempDrives drives;
    pm::hide_entry_types(GetParam());
    for (int i = 0; i < 20; ++i) drives.c.write("f" + std::to_string(i), "x");
    for (int i = 0; i < 5; ++i) drives.c.make_dir("d" + std::to_string(i));
    // Each listed entry: its kind, sizes and dates in one look, whether it may be written in a
    // second; "." as well.
    uint64_t before = pm::entry_lookups();
    EXPECT_EQ(list("*.*", kAll, pm::FindDetail::kStandard).size(), 26u);
    EXPECT_EQ(pm::entry_lookups() - before, 2u * 26);
    // Directories the mask does not want cost nothing where the directory read says what they
    // are.
    before = pm::entry_lookups();
    EXPECT_EQ(list("*.*", 7, pm::FindDetail::kStandard).size(), 20u);
    EXPECT_EQ(pm::entry_lookups() - before, GetParam() ? 2u * 20 + 5 : 2u * 20);
}

TEST(SearchNamesDetail, LeavesWhatItDidNotLookAtEmpty) {
    TempDrives drives;
    drives.c.write("locked.txt", std::string(100, 'x'), 0444);
    pm::DirEntry e;
    pm::SearchHandle h = pm::find_first("LOCKED.TXT", 7, &e, pm::FindDetail::kNames);
    ASSERT_NE(h, pm::kNoSearch);
    pm::find_close(h);
    EXPECT_EQ(e.size, 0u);
    EXPECT_EQ(e.allocated, 0u);
    EXPECT_EQ(e.write_date, 0);
    EXPECT_EQ(e.attributes, 0);
    h = pm::find_first("LOCKED.TXT", 7, &e);
    ASSERT_NE(h, pm::kNoSearch);
    pm::find_close(h);
    EXPECT_EQ(e.size, 100u);
    EXPECT_NE(e.write_date, 0);
}

// Names as listed: the searches that list one directory at one moment take one read of it, and
// agree on what it holds; a directory not kept, or keeping off, is read afresh.
TEST(SearchNamesAsListed, TakeTheKeptReadOfTheSameDirectory) {
    TempDrives drives;
    drives.c.write("old.txt", "x");
    drives.c.make_dir("sub");
    drives.c.write("sub/in.txt", "x");
    EXPECT_EQ(symlink("sub", drives.c.at("tosub").c_str()), 0);
    using Names = std::vector<std::string>;
    auto names = [](const char* pattern, uint16_t mask, pm::FindDetail detail) {
        Names n;
        for (const Listed& l : list(pattern, mask, detail)) n.push_back(l.name);
        return n;
    };
    const pm::FindDetail kAsListed = pm::FindDetail::kNamesAsListed;

    // Keeping off: every search reads the directory.
    uint64_t reads = pm::directory_reads();
    EXPECT_EQ(names("*.*", 7, kAsListed), Names{"old.txt"});
    EXPECT_EQ(pm::directory_reads() - reads, 1u);

    pm::keep_listed_names(true);
    reads = pm::directory_reads();
    EXPECT_EQ(names("*.*", kAll | pm::kMustHaveDirectory, pm::FindDetail::kNames),
              (Names{".", "sub", "tosub"}));
    drives.c.write("new.txt", "x");
    uint64_t looked = pm::entry_lookups();
    EXPECT_EQ(names("*.*", 7, kAsListed), Names{"old.txt"}) << "as the directory was read";
    EXPECT_EQ(pm::directory_reads() - reads, 1u);
    EXPECT_EQ(pm::entry_lookups() - looked, 1u) << "the link is looked at afresh";
    // Names only, or another directory: read afresh, and kept in its place.
    EXPECT_EQ(names("*.*", 7, pm::FindDetail::kNames), (Names{"new.txt", "old.txt"}));
    EXPECT_EQ(pm::directory_reads() - reads, 2u);
    EXPECT_EQ(names("SUB\\*.*", 7, kAsListed), Names{"in.txt"});
    EXPECT_EQ(pm::directory_reads() - reads, 3u);
    EXPECT_EQ(names("SUB\\*.*", 7, kAsListed), Names{"in.txt"});
    EXPECT_EQ(pm::directory_reads() - reads, 3u);
    EXPECT_EQ(names("*.*", 7, kAsListed), (Names{"new.txt", "old.txt"}));
    EXPECT_EQ(pm::directory_reads() - reads, 4u);
    pm::keep_listed_names(false);
}

}  // namespace
