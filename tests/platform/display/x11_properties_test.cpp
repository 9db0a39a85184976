// The properties the X11 back end sets on its windows, built without a server.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/x11_drop.h"
#include "platform/display/x11_properties.h"

namespace {

using pm::HostRole;

TEST(X11Properties, TheClassIsTwoNamesEachEndedByAZeroByte) {
    // The length is given because a string made from the literal alone would stop at the first
    // zero byte: twice six letters and one zero make 14.
    EXPECT_EQ(pm::x11_wm_class("pagrel", "Pagrel"), std::string("pagrel\0Pagrel\0", 14));
}

// The initialisers below give x, y, width, height, least width, least height and whether the size
// is fixed.
TEST(X11Properties, SizeHintsKeepThePlaceAndFixADialogsSize) {
    struct Case {
        const char* name;
        pm::SizeHints hints;
        uint32_t flags;
        uint32_t min_w, min_h, max_w, max_h;
    };
    // Expected in every case, even for a window at 0, 0; only the least and greatest sizes come
    // and go.
    const uint32_t place = pm::kHintUserPosition | pm::kHintProgramPosition |
                           pm::kHintProgramSize | pm::kHintGravity;
    // A fixed size is told as equal least and greatest sizes, 300 by 200 here, and the 1 by 1
    // given as least is ignored. A least size of 0 leaves its flag out. Width 0 and height -5 are
    // each raised to 1.
    const Case cases[] = {
        {"frame", {10, 20, 300, 200, 1, 1, false}, place | pm::kHintMinSize, 1, 1, 0, 0},
        {"frame without a least size", {0, 0, 300, 200, 0, 0, false}, place, 0, 0, 0, 0},
        {"dialog", {10, 20, 300, 200, 1, 1, true}, place | pm::kHintMinSize | pm::kHintMaxSize,
         300, 200, 300, 200},
        {"no size at all counts as one pixel", {0, 0, 0, -5, 1, 1, true},
         place | pm::kHintMinSize | pm::kHintMaxSize, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> f = pm::x11_size_hints(c.hints);
        // Fatal, since the checks below read as far as field 17 and a shorter vector would be read
        // past its end.
        ASSERT_EQ(f.size(), pm::kSizeHintsFields) << c.name;
        EXPECT_EQ(f[0], c.flags) << c.name;
        // The property holds unsigned 32-bit fields, so a place is compared by its bits; -1 would
        // be 0xFFFFFFFF.
        EXPECT_EQ(f[1], static_cast<uint32_t>(c.hints.x)) << c.name;
        EXPECT_EQ(f[2], static_cast<uint32_t>(c.hints.y)) << c.name;
        EXPECT_EQ(f[5], c.min_w) << c.name;
        EXPECT_EQ(f[6], c.min_h) << c.name;
        EXPECT_EQ(f[7], c.max_w) << c.name;
        EXPECT_EQ(f[8], c.max_h) << c.name;
        EXPECT_EQ(f[17], pm::kStaticGravity) << c.name;
    }
}

TEST(X11Properties, WindowsAskForNoDecorationsAndTakeTheKeyboard) {
    // The 2 says that only the decorations field, the third, is to be heeded, and its 0 asks for
    // none.
    EXPECT_EQ(pm::x11_motif_no_decorations(), (std::vector<uint32_t>{2, 0, 0, 0, 0}));
    const std::vector<uint32_t> hints = pm::x11_wm_hints(0x400001);
    ASSERT_EQ(hints.size(), 9u);
    EXPECT_EQ(hints[0], 1u | 2u | 64u);   // input, state, group
    EXPECT_EQ(hints[1], 1u);              // takes the keyboard
    EXPECT_EQ(hints[2], 1u);              // normal state
    // The window group is the last of the nine fields and is heeded because of the 64 in the
    // flags.
    EXPECT_EQ(hints[8], 0x400001u);
}

TEST(X11Properties, TheIconIsItsSizeThenItsPixels) {
    const uint32_t pixels[6] = {1, 2, 3, 4, 5, 6};
    // Two numbers for the size and 3 * 2 pixels make eight entries, the pixels in their given
    // order.
    EXPECT_EQ(pm::x11_net_wm_icon(pixels, 3, 2), (std::vector<uint32_t>{3, 2, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(pm::x11_net_wm_icon(pixels, 0, 2).empty());
    EXPECT_TRUE(pm::x11_net_wm_icon(nullptr, 3, 2).empty());
    // A picture of 2000 by 2 would need 4000 pixels where the array has six, so it must be refused
    // before a pixel is read.
    EXPECT_TRUE(pm::x11_net_wm_icon(pixels, 2000, 2).empty());
}

TEST(X11Properties, EachRoleHasItsWindowType) {
    using pm::X11WindowType;
    struct Case {
        HostRole role;
        bool has_owner;
        X11WindowType type;
    };
    // The owner decides for a dialog alone in this table: with one it is Dialog, without one
    // Splash. An icon window is typed as Dialog too.
    const Case cases[] = {
        {HostRole::Window, false, X11WindowType::Normal},
        {HostRole::Dialog, true, X11WindowType::Dialog},
        {HostRole::Dialog, false, X11WindowType::Splash},
        {HostRole::Popup, true, X11WindowType::PopupMenu},
        {HostRole::Icon, true, X11WindowType::Dialog},
    };
    for (const Case& c : cases) {
        // The role is printed as a number, to name the failing row.
        EXPECT_EQ(pm::x11_window_type(c.role, c.has_owner), c.type)
            << static_cast<int>(c.role) << " " << c.has_owner;
    }
}

TEST(X11Properties, TitlesAreUtf8AndLatin1) {
    // Code page 850: o with diaeresis is 0x94, a box-drawing line 0xC4.
    EXPECT_EQ(pm::x11_utf8_name("K\x94ln \xC4"), "K\xC3\xB6ln \xE2\x94\x80");
    // Latin-1 has the o with diaeresis, as 0xF6, but no box-drawing line, which becomes a question
    // mark instead of being dropped.
    EXPECT_EQ(pm::x11_latin1_name("K\x94ln \xC4"), "K\xF6ln ?");
    EXPECT_EQ(pm::x11_latin1_name(nullptr), "");
}

}  // namespace

namespace {

TEST(X11Drop, TheFirstFileOfAUriListIsTaken) {
    struct Case {
        const char* name;
        const char* list;
        const char* path;
    };
    // The path starts at the slash after the host name, and lines starting with # are passed over.
    // Escapes become raw bytes, so %C3%A9 stays two bytes of UTF-8, while the unfinished %2 is
    // kept as it stands. Another scheme gives an empty path, and the last line needs no line end.
    const Case cases[] = {
        {"one file", "file:///tmp/a.txt\r\n", "/tmp/a.txt"},
        {"two files", "file:///tmp/a.txt\r\nfile:///tmp/b.txt\r\n", "/tmp/a.txt"},
        {"escapes", "file:///tmp/two%20words%C3%A9.txt\r\n", "/tmp/two words\xC3\xA9.txt"},
        {"a host named", "file://machine/home/x\r\n", "/home/x"},
        {"comment first", "# from a file manager\r\nfile:///etc/hosts", "/etc/hosts"},
        {"not a file", "http://example.org/x\r\n", ""},
        {"a bare path", "/tmp/a\n", "/tmp/a"},
        {"a cut escape", "file:///tmp/a%2", "/tmp/a%2"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pm::x11_first_dropped_path(c.list), c.path) << c.name;
}

}  // namespace
