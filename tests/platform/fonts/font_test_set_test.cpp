// The test font set: enumeration, the documented metric and width formulas, and the request
// results, including custom enumeration lists.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/surface.h"
#include "platform/fonts/draw_text.h"
#include "platform/fonts/fonts.h"
#include "platform/fonts/test_fonts.h"

namespace pm {
namespace {

// The index into this array is the f of the metric and width formulas, and it also decides the
// match numbers, so the order matters. Helv at index 2 with size index 1 is match 2 * 6 + 1 + 1 =
// 14.
constexpr const char* kFaceNames[] = {"System Proportional", "Courier", "Helv", "Tms Rmn"};
// In tenths of a point; dividing by 10 gives the P of the formulas.
constexpr uint16_t kSizes[] = {80, 100, 120, 140, 180, 240};
constexpr uint16_t kItalic = 0x0001, kBold = 0x0020;

// Every test begins on the standard set and ends with the layer shut down, so a test may install
// its own list or call fonts_end() itself without upsetting the next one.
class FontTestSet : public ::testing::Test {
  protected:
    void SetUp() override { use_test_fonts(); }
    void TearDown() override { fonts_end(); }
};

// Creates a font that the test then owns.
struct Made {
    int32_t result = -1;
    Font* font = nullptr;
    Made(int32_t match, uint16_t selection, const char* face) {
        result = create_font(match, selection, face, &font);
    }
    // Runs at the end of the enclosing scope, so a table loop frees each font before it makes the
    // next, and a test's last font goes before TearDown() ends the layer.
    ~Made() { destroy_font(font); }
};

// Match numbers start at 1 and run on from face to face: Courier has 7 to 12, and Tms Rmn ends at
// 3 * 6 + 5 + 1 = 24.
TEST_F(FontTestSet, EnumeratesFourFacesInSixSizesWithMatchNumbersInOrder) {
    EXPECT_TRUE(using_test_fonts());
    // A null face name stands for all faces, and without a buffer the call only counts: 4 * 6 =
    // 24.
    EXPECT_EQ(query_public_fonts(nullptr, nullptr, 0), 24);
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(kFaceNames[f]);
        ASSERT_EQ(query_public_fonts(kFaceNames[f], nullptr, 0), 6);
        FontMetrics records[6];
        ASSERT_EQ(query_public_fonts(kFaceNames[f], records, 6), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_STREQ(records[i].face_name, kFaceNames[f]);
            EXPECT_EQ(records[i].match, f * 6 + i + 1);
            EXPECT_EQ(records[i].nominal_point_size, kSizes[i]);
            EXPECT_EQ(records[i].x_device_res, 100);
            EXPECT_EQ(records[i].y_device_res, 100);
            EXPECT_EQ(records[i].definition_flags & kFontDefOutline, 0);
        }
    }
}

TEST_F(FontTestSet, QueryFillsAtMostMaxRecordsAndCountsOtherwise) {
    FontMetrics records[3];
    // A value that no enumerated font has, so a write past the two records asked for would show.
    records[2].match = -7;
    EXPECT_EQ(query_public_fonts("Helv", records, 2), 2);
    EXPECT_EQ(records[0].match, 13);
    EXPECT_EQ(records[1].match, 14);
    EXPECT_EQ(records[2].match, -7);  // untouched
    // A negative maximum gives the full count even with a buffer, and a null buffer does so even
    // with a positive maximum.
    EXPECT_EQ(query_public_fonts("Helv", records, -1), 6);
    EXPECT_EQ(query_public_fonts("Helv", nullptr, 3), 6);
    EXPECT_EQ(query_public_fonts("helv", nullptr, 0), 0);  // face names are exact
    EXPECT_EQ(query_public_fonts("Arial", records, 3), 0);
}

// face and size_index point into kFaceNames and kSizes; the last four fields are the expected
// pixel values, worked out by hand so that the test does not merely repeat the formulas.
struct MetricCase {
    int face;
    int size_index;
    bool bold;
    int32_t line, descender, average, em;
};

// L = 2P, D = P/2 - 1, average P - 2 + f + b, em P + f + b.
const MetricCase kMetricCases[] = {
    {0, 1, false, 20, 4, 8, 10},  // the system font's numbers
    {1, 0, false, 16, 3, 7, 9},  {2, 5, false, 48, 11, 24, 26},
    {3, 3, true, 28, 6, 16, 18}, {0, 4, true, 36, 8, 17, 19},
};

// For {3, 3, true}, P is 14, f is 3 and b is 1: the line is 28, the descender 14 / 2 - 1 = 6, the
// average 14 - 2 + 3 + 1 = 16 and the em 14 + 3 + 1 = 18.
TEST_F(FontTestSet, MetricsFollowTheDocumentedFormulas) {
    for (const MetricCase& c : kMetricCases) {
        SCOPED_TRACE(testing::Message() << kFaceNames[c.face] << " " << kSizes[c.size_index]);
        int32_t match = c.face * 6 + c.size_index + 1;
        Made made(match, c.bold ? kBold : 0, kFaceNames[c.face]);
        ASSERT_EQ(made.result, kFontMatched);
        const FontMetrics& m = made.font->metrics;
        int32_t p = kSizes[c.size_index] / 10;
        EXPECT_EQ(m.max_baseline_ext, c.line);
        EXPECT_EQ(m.max_descender, c.descender);
        EXPECT_EQ(m.max_ascender, c.line - c.descender);
        EXPECT_EQ(m.em_height, 3 * p / 2);
        EXPECT_EQ(m.internal_leading, c.line - 3 * p / 2);
        EXPECT_EQ(m.lowercase_ascent, p / 2);
        EXPECT_EQ(m.ave_char_width, c.average);
        EXPECT_EQ(m.em_inc, c.em);
        EXPECT_EQ(m.max_char_inc, c.em);
        EXPECT_EQ(m.match, match);
        EXPECT_EQ(m.selection_flags, c.bold ? kBold : 0);
        // Enumeration takes no selection, so its records describe the plain font; a bold one has
        // an average and an em one pixel larger and could not be compared.
        if (!c.bold) {  // the enumerated record says the same
            FontMetrics records[6];
            query_public_fonts(kFaceNames[c.face], records, 6);
            EXPECT_EQ(records[c.size_index].max_baseline_ext, c.line);
            EXPECT_EQ(records[c.size_index].ave_char_width, c.average);
            EXPECT_EQ(records[c.size_index].em_inc, c.em);
        }
    }
}

struct WidthCase {
    int face;
    int size_index;
    uint16_t selection;
    uint8_t code;
    int32_t width;
};

// Digits and box codes such as 179 and 205 are as wide as the average character, 'W' and 'm' as
// wide as the em, and codes 0 and 255 as wide as the space. Tms Rmn at 12 points has average 12 -
// 2 + 3 = 13 and em 15; bold adds one pixel to each width listed here, while italic alone leaves
// ':' at 7.
const WidthCase kWidthCases[] = {
    {0, 1, 0, ' ', 5},       {0, 1, 0, '0', 8},      {0, 1, 0, 'W', 10},
    {0, 1, 0, ':', 3},       {0, 1, 0, 'a', 8},      {0, 1, 0, 255, 5},
    {0, 1, 0, 0, 5},         {0, 1, 0, 179, 8},      {0, 1, 0, 219, 8},
    {0, 1, 0, 'i', 3},       {0, 1, 0, 'm', 10},     {3, 2, 0, ' ', 9},
    {3, 2, 0, '0', 13},      {3, 2, 0, 'W', 15},     {3, 2, 0, ':', 7},
    {3, 2, kBold, ' ', 10},  {3, 2, kBold, '0', 14}, {3, 2, kBold | kItalic, 'W', 16},
    {3, 2, kItalic, ':', 7}, {1, 0, 0, ' ', 5},      {1, 0, 0, '.', 4},
    {1, 0, 0, 205, 7},
};

TEST_F(FontTestSet, WidthsFollowTheDocumentedFormulas) {
    for (const WidthCase& c : kWidthCases) {
        // The code is cast to int because a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << kFaceNames[c.face] << " " << kSizes[c.size_index]
                                        << " sel " << c.selection << " code " << int(c.code));
        Made made(c.face * 6 + c.size_index + 1, c.selection, kFaceNames[c.face]);
        ASSERT_EQ(made.result, kFontMatched);
        EXPECT_EQ(made.font->widths[c.code], c.width);
    }
}

TEST_F(FontTestSet, SystemFontIsSystemProportionalTenPoint) {
    const Font* f = system_font();
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->metrics.face_name, "System Proportional");
    EXPECT_EQ(f->metrics.nominal_point_size, 100);
    EXPECT_EQ(f->metrics.match, 2);
    EXPECT_EQ(f->metrics.max_baseline_ext, 20);
    EXPECT_EQ(f->metrics.max_descender, 4);
    EXPECT_EQ(f->metrics.ave_char_width, 8);
    EXPECT_EQ(f->widths[uint8_t{' '}], 5);
}

// The realised fields describe the font handed back, which differs from the one asked for when the
// result is kFontDefault.
struct RequestCase {
    const char* name;
    int32_t match;
    uint16_t selection;
    const char* face;
    int32_t result;
    int32_t realised_match;  // of the font given back (the system font's is 2)
    uint16_t realised_size;
};

// A match other than 0 must belong to the face named with it: 14 is a Helv font, so asking for it
// as Courier gives the default. A match of 0 chooses by name alone and lands on the 10 point size,
// for Tms Rmn 3 * 6 + 1 + 1 = 20.
const RequestCase kRequestCases[] = {
    {"exact", 14, 0, "Helv", kFontMatched, 14, 100},
    {"exact bold italic", 24, kBold | kItalic, "Tms Rmn", kFontMatched, 24, 240},
    {"match of another face", 14, 0, "Courier", kFontDefault, 2, 100},
    {"unknown match", 999, 0, "Helv", kFontDefault, 2, 100},
    {"negative match", -3, 0, "Helv", kFontDefault, 2, 100},
    {"face name alone", 0, 0, "Tms Rmn", kFontMatched, 20, 100},
    {"unknown face", 0, 0, "Arial", kFontDefault, 2, 100},
    {"empty face", 0, 0, "", kFontDefault, 2, 100},
};

TEST_F(FontTestSet, RequestsGiveMatchedDefaultOrError) {
    for (const RequestCase& c : kRequestCases) {
        SCOPED_TRACE(c.name);
        Made made(c.match, c.selection, c.face);
        EXPECT_EQ(made.result, c.result);
        // A request that falls back still hands over a font, which the caller has to destroy like
        // a matched one.
        ASSERT_NE(made.font, nullptr);
        EXPECT_EQ(made.font->metrics.match, c.realised_match);
        EXPECT_EQ(made.font->metrics.nominal_point_size, c.realised_size);
        if (c.result == kFontDefault) {
            EXPECT_STREQ(made.font->metrics.face_name, "System Proportional");
            EXPECT_EQ(made.font->metrics.selection_flags, 0);
        } else {
            EXPECT_EQ(made.font->metrics.selection_flags, c.selection);
        }
    }
    // Starts as a non-null junk value, never dereferenced, to prove that a failed call sets the
    // pointer to null.
    Font* font = reinterpret_cast<Font*>(1);
    EXPECT_EQ(create_font(2, 0, nullptr, &font), kFontError);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(create_font(2, 0, "System Proportional", nullptr), kFontError);
}

// A custom list can make every case the program's catalogue rules care about.
const TestFontEntry kCatalogueList[] = {
    {"Helv", 100, 100, 100, true, false},      // outline
    {"Helv", 120, 75, 75, false, false},       // another resolution
    {"Courier", 100, 100, 100, false, false},  // two of one size
    {"Courier", 100, 100, 100, false, false}, {"Courier", 90, 100, 100, false, false},  // 9 points
    {"Tms Rmn", 120, 100, 100, false, true},  // substituted on request
};

// Match numbers are now positions in the list counted from 1, so the two equal Courier entries
// stay apart as 3 and 4.
TEST_F(FontTestSet, CustomListEnumeratesItsEntriesInOrder) {
    set_test_font_list(kCatalogueList, 6);
    EXPECT_TRUE(using_test_fonts());
    EXPECT_EQ(query_public_fonts(nullptr, nullptr, 0), 6);
    FontMetrics helv[2];
    ASSERT_EQ(query_public_fonts("Helv", helv, 2), 2);
    EXPECT_EQ(helv[0].match, 1);
    EXPECT_EQ(helv[0].definition_flags & kFontDefOutline, kFontDefOutline);
    EXPECT_EQ(helv[0].x_device_res, 100);
    EXPECT_EQ(helv[1].match, 2);
    EXPECT_EQ(helv[1].definition_flags & kFontDefOutline, 0);
    EXPECT_EQ(helv[1].x_device_res, 75);
    EXPECT_EQ(helv[1].y_device_res, 75);
    EXPECT_EQ(helv[1].nominal_point_size, 120);
    FontMetrics courier[3];
    ASSERT_EQ(query_public_fonts("Courier", courier, 3), 3);
    EXPECT_EQ(courier[0].match, 3);
    EXPECT_EQ(courier[1].match, 4);
    EXPECT_EQ(courier[1].nominal_point_size, 100);
    EXPECT_EQ(courier[2].match, 5);
    EXPECT_EQ(courier[2].nominal_point_size, 90);
    EXPECT_EQ(courier[2].max_baseline_ext, 18);  // P = 9
    // The custom list replaces the standard set instead of adding to it.
    EXPECT_EQ(query_public_fonts("System Proportional", nullptr, 0), 0);
}

TEST_F(FontTestSet, CustomListResults) {
    set_test_font_list(kCatalogueList, 6);
    {
        // Entries 3 and 4 are alike but for their number, so this shows that the match number
        // picks the exact entry.
        Made made(4, 0, "Courier");
        EXPECT_EQ(made.result, kFontMatched);
        EXPECT_EQ(made.font->metrics.match, 4);
    }
    {
        // Entry 6 is in the list, yet its last flag makes a correct request for it end in the
        // default font.
        Made made(6, 0, "Tms Rmn");
        EXPECT_EQ(made.result, kFontDefault);
        EXPECT_STREQ(made.font->metrics.face_name, "System Proportional");
    }
    // The system font is the standard one even though the list lacks it.
    EXPECT_EQ(system_font()->metrics.max_baseline_ext, 20);
    EXPECT_EQ(system_font()->widths[uint8_t{' '}], 5);
    // An empty list is valid: nothing is enumerated, and a request falls back to the default.
    set_test_font_list(nullptr, 0);
    EXPECT_EQ(query_public_fonts(nullptr, nullptr, 0), 0);
    Made made(1, 0, "Helv");
    EXPECT_EQ(made.result, kFontDefault);
}

// A font handed out must not lean on the list or the layer it came from; both are gone before it
// is drawn with.
TEST_F(FontTestSet, FontRealisedBeforeASwitchStaysUsable) {
    Made made(14, kBold, "Helv");
    ASSERT_EQ(made.result, kFontMatched);
    set_test_font_list(kCatalogueList, 6);
    fonts_end();
    Surface s;
    s.resize(64, 32, 0xFFFFFF);
    int32_t end = draw_text(s, s.bounds(), *made.font, 2, 8, "AB", 2, nullptr, TextPaint{});
    // Bold Helv at 10 points has an average width of 10 - 2 + 2 + 1 = 11, taken by both 'A' and
    // 'B', so the text that starts at x = 2 ends at 24.
    EXPECT_EQ(end, 2 + 2 * 11);
    // The surface was filled with white, so a 0 here proves that ink was drawn and not just the
    // advance computed.
    EXPECT_EQ(s.at(4, 8), 0u);
}

// The order of the checks matters: system_font() is the first call after the shutdown and has to
// start the layer by itself.
TEST_F(FontTestSet, LayerStartsOnTheTestSetWhenUsedBeforeStarting) {
    fonts_end();
    EXPECT_EQ(system_font()->metrics.max_baseline_ext, 20);
    EXPECT_TRUE(using_test_fonts());
}

}  // namespace
}  // namespace pm
