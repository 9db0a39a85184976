#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The record's bytes are what OS2.INI stores; these are the bytes written at first start.
TEST(DisplayOptionsRecord, DefaultsGiveTheFirstStartBytes) {
    DisplayOptions options;
    std::memset(&options, 0xAB, sizeof options);  // junk, reserved bytes included
    SetDefaultOptions(options);

    uint8_t expected[kOptionsSize] = {};
    expected[0] = 8;  // tab interval
    expected[2] = 1;  // display mode DM_ASCII, low byte first
    expected[6] = 2;  // size index 2
    uint8_t bytes[kOptionsSize];
    std::memcpy(bytes, &options, sizeof bytes);
    EXPECT_EQ(0, std::memcmp(bytes, expected, kOptionsSize));
}

TEST(DisplayOptionsRecord, StoredBytesReadBackLowByteFirst) {
    uint8_t stored[kOptionsSize] = {};
    stored[0] = 30;
    stored[1] = 1;
    stored[2] = 0x09;  // DM_ASCII | DM_SHOWCR
    stored[4] = 3;
    stored[6] = 5;
    stored[8] = 0x21;   // italic and bold
    stored[49] = 0x7F;  // a reserved byte from another writer is kept
    DisplayOptions options;
    std::memcpy(&options, stored, sizeof options);

    EXPECT_EQ(options.tabInterval, 30);
    EXPECT_EQ(options.lineNumbers, 1);
    EXPECT_EQ(options.displayMode, DM_ASCII | DM_SHOWCR);
    EXPECT_EQ(options.fontFace, 3);
    EXPECT_EQ(options.fontSize, 5);
    EXPECT_EQ(options.fontAttributes, 0x0021);
    EXPECT_EQ(options.reserved[39], 0x7F);

    options.displayMode = 0x0104;
    uint8_t bytes[kOptionsSize];
    std::memcpy(bytes, &options, sizeof bytes);
    EXPECT_EQ(bytes[2], 0x04);
    EXPECT_EQ(bytes[3], 0x01);
}

}  // namespace
