// The list box's item list against a plain vector: the same inserts and deletes, anywhere and
// enough of them to split blocks and empty them again, leave the same items in the same order.
#include "platform/controls/item_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/cp850.h"

namespace {

std::string Text(int id) { return "item " + std::to_string(id); }

// The reference holds each item's number: a vector of numbers moves fast under the sanitizers.
void ExpectSame(const pm::ItemList& list, const std::vector<int>& want) {
    ASSERT_EQ(list.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(list[i], Text(want[i])) << i;
}

TEST(ItemListTest, InsertsAndDeletesAnywhereKeepTheOrderOfAVector) {
    struct Case {
        const char* name;
        int inserts;
        int where;   // 0 anywhere, 1 always at the end, 2 always at the start
    };
    const Case cases[] = {{"anywhere", 5000, 0}, {"appended", 5000, 1}, {"prepended", 5000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(7);
        pm::ItemList list;
        std::vector<int> want;
        for (int i = 0; i < c.inserts; ++i) {
            size_t at = c.where == 1 ? want.size()
                        : c.where == 2 ? 0
                                       : rng() % (want.size() + 1);
            list.insert(at, Text(i));
            want.insert(want.begin() + static_cast<std::ptrdiff_t>(at), i);
        }
        ExpectSame(list, want);
        // Deletes from everywhere until a few are left, then from the ends.
        while (want.size() > 3) {
            size_t at = rng() % want.size();
            list.erase(at);
            want.erase(want.begin() + static_cast<std::ptrdiff_t>(at));
            if (want.size() % 1000 == 0) ExpectSame(list, want);
        }
        list.erase(0);
        want.erase(want.begin());
        list.erase(want.size() - 1);
        want.pop_back();
        ExpectSame(list, want);
        list.insert(1, Text(-1));
        want.insert(want.begin() + 1, -1);
        ExpectSame(list, want);
        list.clear();
        EXPECT_TRUE(list.empty());
        list.insert(0, Text(-2));
        ExpectSame(list, {-2});
    }
}

TEST(ItemListTest, PartitionPointFindsThePlaceInAnOrderedList) {
    pm::ItemList list;
    for (int i = 0; i < 5000; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%05d", 2 * i);   // even numbers, in order
        list.insert(list.size(), text);
    }
    const struct {
        const char* text;
        size_t place;
    } cases[] = {{"", 0}, {"00000", 0}, {"00001", 1}, {"04999", 2500}, {"09998", 4999},
                 {"99999", 5000}};
    for (const auto& c : cases) {
        const std::string wanted = c.text;
        EXPECT_EQ(list.partition_point([&](std::string_view item) { return item < wanted; }),
                  c.place)
            << c.text;
    }
}

// Texts put at their sorted places, in whatever order they come, end up in order without regard
// to case, texts the same but for case in byte order. Long texts split blocks by their size too.
TEST(ItemListTest, SortedPlacesGiveTheOrderOfAStableSort) {
    auto folded = [](std::string_view t) {
        std::string f(t);
        for (char& ch : f) ch = static_cast<char>(pm::cp850_fold(static_cast<uint8_t>(ch)));
        return f;
    };
    struct Case {
        const char* name;
        size_t count;
        size_t longest;   // the longest text
        int order;        // 0 random, 1 ascending, 2 descending
    };
    const Case cases[] = {{"short, random", 6000, 6, 0},  {"short, ascending", 6000, 6, 1},
                          {"short, descending", 3000, 6, 2}, {"long, random", 800, 600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(11);
        std::vector<std::string> texts;
        for (size_t i = 0; i < c.count; ++i) {
            std::string t(1 + rng() % c.longest, 'a');
            for (char& ch : t) ch = "aAbB_\x82\x90z"[rng() % 8];   // \x82 e-acute, \x90 its capital
            texts.push_back(t);
        }
        std::vector<std::string> want = texts;
        std::sort(want.begin(), want.end(), [&](const std::string& a, const std::string& b) {
            std::string fa = folded(a), fb = folded(b);
            return fa != fb ? fa < fb : a < b;
        });
        if (c.order == 1) texts = want;
        if (c.order == 2) texts.assign(want.rbegin(), want.rend());
        pm::ItemList list;
        for (const std::string& t : texts) list.insert(list.sorted_place(t), t);
        ASSERT_EQ(list.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(list[i], want[i]) << i;
    }
}

TEST(ItemListTest, ATextEndsAtItsFirstNul) {
    pm::ItemList list;
    list.insert(0, std::string_view("ab\0cd", 5));
    list.insert(1, "");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "ab");
    EXPECT_EQ(list[0].data()[2], '\0');
    EXPECT_EQ(list[1], "");
}

}  // namespace
