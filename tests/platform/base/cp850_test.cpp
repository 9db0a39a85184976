#include "platform/base/cp850.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

namespace {

// The host's own converter is an independent reading of the code page.
uint32_t host_unicode_of(uint8_t byte) {
    iconv_t cd = iconv_open("UTF-32LE", "CP850");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0xFFFFFFFF;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* ip = in;
    char* op = reinterpret_cast<char*>(out);
    size_t il = 1, ol = 4;
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return 0xFFFFFFFF;
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
}

TEST(Cp850, EveryByteMatchesTheHostConverterAndComesBack) {
    if (host_unicode_of('A') != 'A') GTEST_SKIP() << "the host has no CP850 converter";
    for (int b = 0; b < 256; ++b) {
        uint8_t byte = static_cast<uint8_t>(b);
        EXPECT_EQ(pm::cp850_to_unicode(byte), host_unicode_of(byte)) << "byte " << b;
        EXPECT_EQ(pm::unicode_to_cp850(pm::cp850_to_unicode(byte)), b) << "byte " << b;
    }
}

TEST(Cp850, CharactersTheCodePageLacksHaveNoByte) {
    for (uint32_t c : {0x20ACu /* euro */, 0x263Au /* smiling face */, 0x0100u, 0x1F600u, 0x110000u,
                       0xFFFFFFFFu})
        EXPECT_EQ(pm::unicode_to_cp850(c), -1) << std::hex << c;
}

TEST(Cp850, GlyphsShowThePicturesOfTheControlBytes) {
    struct Case {
        uint8_t byte;
        uint32_t glyph;
    } cases[] = {{0x00, 0x0000}, {0x01, 0x263A}, {0x0A, 0x25D9}, {0x14, 0x00B6}, {0x1F, 0x25BC},
                 {0x7F, 0x2302}, {'A', 'A'},     {0xB3, 0x2502}, {0xDB, 0x2588}, {0xFF, 0x00A0}};
    for (const Case& c : cases) EXPECT_EQ(pm::cp850_glyph(c.byte), c.glyph) << int(c.byte);
    EXPECT_EQ(pm::cp850_to_unicode(0x01), 0x01u);  // the text keeps its control characters
}

TEST(Cp850, FoldingLowersCapitalsOnly) {
    struct Case {
        uint8_t byte, folded;
        const char* what;
    } cases[] = {
        {'A', 'a', "A"},
        {'Z', 'z', "Z"},
        {'a', 'a', "a small letter"},
        {'[', '[', "the byte after Z"},
        {'@', '@', "the byte before A"},
        {0x90, 0x82, "E acute"},
        {0x8E, 0x84, "A diaeresis"},
        {0x99, 0x94, "O diaeresis"},
        {0xE8, 0xE7, "thorn"},
        {0xE1, 0xE1, "sharp s has no capital here"},
        {0x9E, 0x9E, "the multiplication sign sits among the capitals but is none"},
        {0xD5, 0xD5, "dotless i stays"},
        {0x98, 0x98, "y diaeresis: its capital is not in the code page"},
    };
    for (const Case& c : cases) EXPECT_EQ(pm::cp850_fold(c.byte), c.folded) << c.what;
}

TEST(Cp850, Utf8ToCodePage) {
    struct Case {
        const char* utf8;
        std::string cp850;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\x82"},
        {"\xE2\x94\x82\xE2\x96\x88", "\xB3\xDB"},          // box and block characters
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xA8\xA8.txt"},  // absent: one substitute each
        {"\xF0\x9F\x98\x80", "\xA8"},                      // outside the basic plane
        {"a\xFF!", "a\xA8!"},                              // not UTF-8 at all
        {"\xC3", "\xA8"},                                  // cut short
        {"\xC0\xAF", "\xA8\xA8"},                          // overlong
        {"\xED\xA0\x80", "\xA8\xA8\xA8"},                  // a surrogate
        {"\xC3\xA9\x80", "\x82\xA8"},                      // a stray continuation byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pm::utf8_to_cp850(std::string_view(c.utf8)), c.cp850) << c.utf8;
        char out[32];
        size_t n = pm::utf8_to_cp850(c.utf8, out, sizeof out);
        EXPECT_EQ(n, c.cp850.size());
        EXPECT_EQ(std::string(out), c.cp850);
    }
}

// Text is taken in its composed form: a letter followed by a combining accent is the accented
// letter when the code page has it, as are the few characters that composing replaces.
TEST(Cp850, DecomposedLettersAreComposed) {
    struct Case {
        const char* utf8;
        std::string cp850;
    } cases[] = {
        {"cafe\xCC\x81", "caf\x82"},
        {"E\xCC\x81", "\x90"},
        {"Noe\xCC\x88l", "No\x89l"},
        {"c\xCC\xA7!", "\x87!"},
        {"A\xCC\x8A", "\x8F"},
        {"n\xCC\x83", "\xA4"},
        {"y\xCC\x88Y\xCC\x81", "\x98\xED"},
        {"e\xCD\x81", "\x82"},              // the acute tone mark stands for the acute
        {"\xE2\x84\xAB", "\x8F"},           // the Angstrom sign is the letter
        {"\xE2\x84\xAA", "K"},              // and the Kelvin sign K
        {"Y\xCC\x88", "Y\xA8"},             // no such letter in the code page
        {"e\xCC\x81\xCC\x81", "\x82\xA8"},  // one accent per letter
        {"-\xCC\x81", "-\xA8"},             // an accent with no letter before it
        {"\xC3\xA9\xCC\x81", "\x82\xA8"},   // nor on an accented letter
        {"e\xCC", "e\xA8"},                 // an accent cut short is no accent
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pm::utf8_to_cp850(std::string_view(c.utf8)), c.cp850) << c.utf8;
        char out[32];
        EXPECT_EQ(pm::utf8_to_cp850(c.utf8, out, sizeof out), c.cp850.size()) << c.utf8;
        EXPECT_EQ(std::string(out), c.cp850) << c.utf8;
    }
}

TEST(Cp850, CodePageToUtf8AndBack) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    std::string utf8 = pm::cp850_to_utf8(all);
    EXPECT_EQ(pm::utf8_to_cp850(utf8), all);
    char out[1024];
    EXPECT_EQ(pm::cp850_to_utf8(all.data(), all.size(), out, sizeof out), utf8.size());
    EXPECT_EQ(std::string(out), utf8);
    EXPECT_EQ(pm::cp850_to_utf8(std::string("\xB3\x82")), "\xE2\x94\x82\xC3\xA9");
}

TEST(Cp850, BoundedOutputKeepsWholeCharactersAndTellsTheFullLength) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    // Two characters of two bytes each: only the first fits in 4 bytes with the NUL.
    EXPECT_EQ(pm::cp850_to_utf8("\x82\x82", 2, out, 4), 4u);
    EXPECT_STREQ(out, "\xC3\xA9");
    EXPECT_EQ(out[3], 'x');
    EXPECT_EQ(pm::cp850_to_utf8("\x82", 1, out, 0), 2u);  // size 0: nothing written
    EXPECT_EQ(out[0], '\xC3');

    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(pm::utf8_to_cp850("abcdef", out, 3), 6u);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(out[3], 'x');
    EXPECT_EQ(pm::utf8_to_cp850("abc", out, 4), 3u);
    EXPECT_STREQ(out, "abc");
}

}  // namespace
