/*
 * Checks that bounded copy and append cut text to fit the array with its closing NUL, and return
 * the length the buffer then holds.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/text.h"

namespace {

TEST(BoundedText, CopyAndAppendNeverPassTheBuffer) {
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(pm::copy_text(buf, "abcdefghij"), 7u);
    EXPECT_STREQ(buf, "abcdefg");
    pm::copy_text(buf, "ab");
    EXPECT_EQ(pm::append_text(buf, "cdefghij"), 7u);
    EXPECT_STREQ(buf, "abcdefg");
    // Seven characters and the NUL fill all 8 bytes, so nothing is added.
    EXPECT_EQ(pm::append_text(buf, "z"), 7u);
    EXPECT_STREQ(buf, "abcdefg");
}

TEST(BoundedText, AppendCountAndNumbers) {
    char buf[16] = "n=";
    pm::append_number(buf, sizeof buf, -305);
    EXPECT_STREQ(buf, "n=-305");
    pm::append_text_n(buf, sizeof buf, "abcdef", 2);
    EXPECT_STREQ(buf, "n=-305ab");
}

}  // namespace
