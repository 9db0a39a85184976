// The font catalogue, the current font and its description.
#include <gtest/gtest.h>

#include <string>

#include "app/shell.h"
#include "core/document.h"
#include "core/settings.h"
#include "platform/fonts/test_fonts.h"
#include "platform/gpi/gpi.h"
#include "platform/window/window.h"
#include "tests/support/program_fixture.h"
#include "viewer/fonts.h"
#include "viewer/scroll.h"

namespace {

// Each test begins with the program already started, so g_fontCatalog and g_fontMetrics hold the
// start-up state; the tests then read and change these globals directly.
class FontsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
    }
    // Builds the catalogue again from a list of our own.
    void Rebuild(const pm::TestFontEntry* entries, int count) {
        pm::set_test_font_list(entries, count);
        // Emptied first, so that a non-zero cell after the build can only have come from the new
        // list and not from the set loaded at start-up.
        g_fontCatalog = FontCatalog{};
        pm::Ps ps = pm::get_ps(g_app.mainFrame);
        BuildFontCatalog(ps, g_fontCatalog);
        pm::release_ps(ps);
    }
};

TEST_F(FontsTest, TheStandardSetFillsTheWholeCatalogue) {
    // A cell holds the font's place in the enumeration counted from 1, which leaves 0 free to mean
    // that no font matched. With six sizes to a face, face 2 and size 3 expect 2 * 6 + 3 + 1 = 16.
    for (int face = 0; face < kFaceCount; ++face)
        for (int size = 0; size < kSizeCount; ++size)
            EXPECT_EQ(g_fontCatalog.match[face][size], face * kSizeCount + size + 1);
    // The saved font (System Proportional 12) is current after start-up.
    EXPECT_EQ(g_fontMetrics.fontId, 1);
    EXPECT_EQ(g_fontMetrics.lineHeight, 24);
    EXPECT_EQ(g_fontMetrics.aveCharWidth, 10);
    EXPECT_EQ(g_fontMetrics.widths[static_cast<uint8_t>(' ')], 6);
}

TEST_F(FontsTest, CatalogueRules) {
    // Sizes are in tenths of a point, so 120 is 12 points, size index 2. Entry 2 has the same 100
    // by 100 resolution as the usable fonts, so only its outline flag can rule it out.
    const pm::TestFontEntry entries[] = {
        {"System Proportional", 120, 100, 100, false, false},   // 1: usable
        {"Courier", 100, 100, 100, true, false},                // 2: outline
        {"Courier", 120, 0, 0, true, false},                    // 3: outline
        {"Helv", 100, 75, 75, false, false},                    // 4: another resolution
        {"Helv", 120, 100, 75, false, false},                   // 5: only across matches
        {"Tms Rmn", 120, 100, 100, false, false},               // 6: overwritten by 7
        {"Tms Rmn", 120, 100, 100, false, false},               // 7
        {"Tms Rmn", 90, 100, 100, false, false},                // 8: 9 points are not in the table
        {"Tms Rmn", 240, 100, 100, false, false},               // 9
    };
    Rebuild(entries, static_cast<int>(std::size(entries)));
    EXPECT_EQ(g_fontCatalog.match[0][2], 1);
    for (int size = 0; size < kSizeCount; ++size) {
        EXPECT_EQ(g_fontCatalog.match[1][size], 0) << "outline only";
        EXPECT_EQ(g_fontCatalog.match[2][size], 0) << "other resolution";
    }
    EXPECT_EQ(g_fontCatalog.match[3][2], 7) << "the one enumerated last";
    EXPECT_EQ(g_fontCatalog.match[3][5], 9);
    // The 9 point entry must not be rounded up into the 10 point cell.
    EXPECT_EQ(g_fontCatalog.match[3][1], 0);
    pm::Ps ps = pm::get_ps(g_app.mainClient);
    EXPECT_EQ(CreateCatalogFont(ps, g_fontCatalog, 1, 1, 2, 0), 0)
        << "an empty entry never asks the platform";
    pm::gpi_delete_set_id(ps, 1);
    pm::release_ps(ps);
}

TEST_F(FontsTest, IndexesOutOfRangeFail) {
    pm::Ps ps = pm::get_ps(g_app.mainClient);
    EXPECT_EQ(CreateCatalogFont(ps, g_fontCatalog, 1, 4, 0, 0), 0);
    EXPECT_EQ(CreateCatalogFont(ps, g_fontCatalog, 1, static_cast<uint16_t>(-1), 0, 0), 0);
    EXPECT_EQ(CreateCatalogFont(ps, g_fontCatalog, 1, 0, 6, 0), 0);
    // The same call with valid indexes succeeds, which shows that the zeros above come from the
    // indexes and not from the set id or the presentation space.
    EXPECT_EQ(CreateCatalogFont(ps, g_fontCatalog, 1, 2, 3, kAttrBold), 2);
    // The call above left a font under id 1; it is deleted while the presentation space is still
    // held.
    pm::gpi_delete_set_id(ps, 1);
    pm::release_ps(ps);
}

TEST_F(FontsTest, ASubstitutedFontIsNotApplied) {
    const pm::TestFontEntry entries[] = {
        {"Helv", 140, 100, 100, false, true},
    };
    // Copied before the attempt. The start-up font is face 0, size 2, so even a partial update to
    // face 2, size 3 would show.
    FontMetricsCache before = g_fontMetrics;
    Rebuild(entries, 1);
    // Without a catalogue entry ApplyMainFont would fail for that reason, and the test would say
    // nothing about substitution.
    ASSERT_NE(g_fontCatalog.match[2][3], 0);
    EXPECT_EQ(ApplyMainFont(2, 3, 0), 0);
    EXPECT_EQ(g_fontMetrics.face, before.face);
    EXPECT_EQ(g_fontMetrics.size, before.size);
    EXPECT_EQ(g_fontMetrics.lineHeight, before.lineHeight);
    EXPECT_EQ(g_fontMetrics.widths[static_cast<uint8_t>('W')], before.widths[static_cast<uint8_t>('W')]);
}

TEST_F(FontsTest, ApplyingAFontMeasuresItAndGivesTheViewItsExtent) {
    ASSERT_EQ(ApplyMainFont(1, 4, kAttrBold), 1);   // Courier 18 bold
    EXPECT_EQ(g_fontMetrics.face, 1);
    EXPECT_EQ(g_fontMetrics.size, 4);
    EXPECT_EQ(g_fontMetrics.attributes, kAttrBold);
    EXPECT_EQ(g_fontMetrics.lineHeight, 36);
    EXPECT_EQ(g_fontMetrics.maxDescender, 8);
    EXPECT_EQ(g_fontMetrics.emInc, 18 + 1 + 1);
    // The division is integral: 18 / 4 gives 4, so the expected width is 7.
    EXPECT_EQ(g_fontMetrics.widths[static_cast<uint8_t>('i')], 18 / 4 + 1 + 1 + 1);
}

// The expected rows are dataSize / 16 + 1: 32 bytes give 3, no bytes give 1, and 65535 bytes give
// 4095 + 1 = 4096.
TEST_F(FontsTest, HexExtentAfterApply) {
    struct Case {
        size_t bytes;
        int16_t rows;
    } cases[] = {{32, 3}, {0, 1}, {65535, 4096}};
    // Set before the font is applied, because ApplyMainFont works out the view's extent for the
    // current display mode.
    g_options.displayMode = DM_HEX;
    for (const Case& c : cases) {
        g_document.dataSize = static_cast<uint32_t>(c.bytes);
        ASSERT_EQ(ApplyMainFont(0, 2, 0), 1);
        EXPECT_EQ(g_mainView.rowCount, c.rows) << c.bytes;
        EXPECT_EQ(g_mainView.widestRow, 100);
    }
}

TEST_F(FontsTest, Descriptions) {
    struct Case {
        uint16_t face, size, attributes;
        // Counts characters without the NUL: a bound of 10 keeps all ten of "12 pt Syst". The
        // buffer of 81 therefore fits the largest bound, 80.
        size_t bound;
        const char* text;
    } cases[] = {
        {2, 0, kAttrBold | kAttrItalic, 80, " 8 pt Helv Bold Italic"},
        {0, 2, 0, 10, "12 pt Syst"},
        {3, 5, kAttrItalic, 80, "24 pt Tms Rmn Italic"},
        {0, 1, kAttrBold | kAttrItalic, 80, "10 pt System Proportional Bold Italic"},
    };
    for (const Case& c : cases) {
        g_fontMetrics.face = c.face;
        g_fontMetrics.size = c.size;
        g_fontMetrics.attributes = c.attributes;
        char text[81];
        DescribeFont(text, c.bound, g_fontMetrics);
        EXPECT_STREQ(text, c.text);
    }
}

}  // namespace
