// The list box's item list against a plain vector: the same inserts and deletes, anywhere and
// enough of them to split blocks and empty them again, leave the same items in the same order.
#include "platform/controls/item_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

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
        EXPECT_EQ(list.partition_point([&](const std::string& item) { return item < wanted; }),
                  c.place)
            << c.text;
    }
}

}  // namespace
