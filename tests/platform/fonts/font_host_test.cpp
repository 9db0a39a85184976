// The host's real fonts: the Adobe bitmap sets of xfonts-100dpi and xfonts-75dpi and the
// Liberation outline fonts, found through fontconfig. Skipped where the packages are missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/surface.h"
#include "platform/base/text.h"
#include "platform/fonts/draw_text.h"
#include "platform/fonts/fonts.h"
#include "platform/fonts/freetype_strike.h"
#include "platform/fonts/layer.h"
#include "platform/fonts/test_fonts.h"
#include "tests/support/platform/temp_dir.h"

namespace pm {
namespace {

// Checks the font layer against fonts installed on the host: what it lists, what it creates from
// the list, what it draws and what it keeps on disk between starts. Tests list a face, pick an
// entry by its match number, create a font from it, then look at widths, glyphs or pixels. The
// layer's state is global, so each fixture decides when it starts and ends: one start shared by a
// suite, or starts made inside each test against a private cache directory or with some font
// sources switched off. Tests skip themselves when a package they need is absent.
constexpr const char* kFaceNames[] = {"System Proportional", "Courier", "Helv", "Tms Rmn"};
// Sizes are in tenths of a point, so 100 is ten points. The order matters: the pixel tables in the
// tests below are read with the same index.
constexpr uint16_t kSizes[] = {80, 100, 120, 140, 180, 240};
constexpr uint16_t kBold = 0x0020, kItalic = 0x0001;

bool exists(const char* path) {
    return access(path, R_OK) == 0;
}
// One bold Helvetica file stands for the whole package; the other files are not looked for one by
// one.
bool have_100dpi() {
    return exists("/usr/share/fonts/X11/100dpi/helvB10.pcf.gz");
}
bool have_75dpi() {
    return exists("/usr/share/fonts/X11/75dpi/helvB10.pcf.gz");
}
bool have_liberation() {
    return exists("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
}

// Asks twice: with no buffer the query returns only the count, which sizes the vector, and the
// second call fills it. A null face lists the fonts of every face.
std::vector<FontMetrics> fonts_of(const char* face) {
    std::vector<FontMetrics> out(static_cast<size_t>(query_public_fonts(face, nullptr, 0)));
    query_public_fonts(face, out.data(), static_cast<int32_t>(out.size()));
    return out;
}

// Owns one created font for the length of a scope. The result is kept beside it so that a test can
// assert on it before touching the font, which stays null if the call sets nothing.
struct Made {
    int32_t result = -1;
    Font* font = nullptr;
    Made(int32_t match, uint16_t selection, const char* face) {
        result = create_font(match, selection, face, &font);
    }
    ~Made() { destroy_font(font); }
};

// The match number of a face's font at a resolution and size, or 0.
int32_t match_of(const char* face, uint16_t res, uint16_t size) {
    // Outline entries are passed over because they also report a resolution of 100, so resolution
    // and size alone might pick one in place of a strike. Zero can stand for "not found" because
    // match numbers start at 1.
    for (const FontMetrics& m : fonts_of(face))
        if (m.x_device_res == res && m.nominal_point_size == size &&
            !(m.definition_flags & kFontDefOutline))
            return m.match;
    return 0;
}

// One start for the suite: fontconfig and 50-odd strikes are not free.
class FontHost : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Without the package nothing is started and the flag stays false; SetUp then skips each
        // test before it reaches the assertion on the flag.
        if (have_100dpi()) started = fonts_start();
    }
    static void TearDownTestSuite() { fonts_end(); }
    void SetUp() override {
        if (!have_100dpi()) GTEST_SKIP() << "xfonts-100dpi is not installed (no helvB10.pcf.gz)";
        ASSERT_TRUE(started);
        // A start that found no host font falls back to the built-in test set, against which the
        // expectations of this suite would mean nothing.
        ASSERT_FALSE(using_test_fonts());
    }
    // Static because googletest builds a new fixture object for each test, while the start belongs
    // to the suite.
    static bool started;
};
bool FontHost::started = false;

TEST_F(FontHost, FacesEnumerateTheHundredDpiStrikesFirstInSizeOrder) {
    // Pixel sizes of the 100 dpi set.
    const int32_t pixels[] = {11, 14, 17, 20, 25, 34};
    for (const char* face : kFaceNames) {
        SCOPED_TRACE(face);
        std::vector<FontMetrics> fonts = fonts_of(face);
        // An assertion rather than an expectation, since the loop below indexes the first six
        // entries and must not run on a shorter list.
        ASSERT_GE(fonts.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_STREQ(fonts[i].face_name, face);
            EXPECT_EQ(fonts[i].x_device_res, 100);
            EXPECT_EQ(fonts[i].y_device_res, 100);
            EXPECT_EQ(fonts[i].definition_flags & kFontDefOutline, 0);
            EXPECT_EQ(fonts[i].nominal_point_size, kSizes[i]);
            // The pixel size is the strike's own and cannot always be computed from the points: 10
            // points at 100 dpi is 13.9, listed as 14, but 14 points is 19.4 and the strike has
            // 20.
            EXPECT_EQ(fonts[i].em_height, pixels[i]);
            EXPECT_EQ(fonts[i].max_baseline_ext, fonts[i].max_ascender + fonts[i].max_descender);
            EXPECT_GT(fonts[i].ave_char_width, 0);
        }
        // System Proportional and Helv are two faces over the same Helvetica family; they differ
        // in which weight serves as the plain variant.
        EXPECT_STREQ(fonts[0].family_name, std::string(face) == "Courier"   ? "Courier"
                                           : std::string(face) == "Tms Rmn" ? "Times"
                                                                            : "Helvetica");
    }
}

TEST_F(FontHost, SeventyFiveDpiSetFollowsWithItsOwnResolution) {
    if (!have_75dpi()) GTEST_SKIP() << "xfonts-75dpi is not installed";
    const int32_t pixels[] = {8, 10, 12, 14, 18, 24};
    for (const char* face : kFaceNames) {
        SCOPED_TRACE(face);
        std::vector<FontMetrics> fonts = fonts_of(face);
        ASSERT_GE(fonts.size(), 12u);
        // The 100 dpi strikes fill entries 0 to 5, so the same six sizes start again at entry 6:
        // entry 7 is ten points at 75 dpi, 10 pixels high.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(fonts[6 + i].x_device_res, 75);
            EXPECT_EQ(fonts[6 + i].y_device_res, 75);
            EXPECT_EQ(fonts[6 + i].nominal_point_size, kSizes[i]);
            EXPECT_EQ(fonts[6 + i].em_height, pixels[i]);
        }
    }
}

TEST_F(FontHost, LiberationIsEnumeratedLastAsAnOutlineFont) {
    if (!have_liberation()) GTEST_SKIP() << "fonts-liberation2 is not installed";
    // In the order of kFaceNames, with Liberation Sans twice because two faces are Helvetica.
    const char* families[] = {"Liberation Sans", "Liberation Mono", "Liberation Sans",
                              "Liberation Serif"};
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(kFaceNames[f]);
        std::vector<FontMetrics> fonts = fonts_of(kFaceNames[f]);
        ASSERT_FALSE(fonts.empty());
        const FontMetrics& last = fonts.back();
        EXPECT_EQ(last.definition_flags & kFontDefOutline, kFontDefOutline);
        EXPECT_STREQ(last.family_name, families[f]);
        EXPECT_EQ(last.x_device_res, 100);
        // Stops one short of the end, so that the outline font is shown to be both last and the
        // only one of its kind in the face.
        for (size_t i = 0; i + 1 < fonts.size(); ++i)
            EXPECT_EQ(fonts[i].definition_flags & kFontDefOutline, 0) << i;
        Made made(last.match, 0, kFaceNames[f]);
        EXPECT_EQ(made.result, kFontMatched);
    }
}

TEST_F(FontHost, MatchNumbersCountUpInEnumerationOrder) {
    std::vector<FontMetrics> all = fonts_of(nullptr);
    ASSERT_FALSE(all.empty());
    // Numbering runs across all faces and starts at 1, so the font with match n sits at index n -
    // 1 of the full list. The cache test below relies on this order to pair list entries with the
    // layer's own fonts.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].match, static_cast<int32_t>(i + 1));
}

TEST_F(FontHost, SystemFontIsAdobeHelveticaBoldTenPoint) {
    const Font* f = system_font();
    EXPECT_STREQ(f->metrics.face_name, "System Proportional");
    EXPECT_STREQ(f->metrics.family_name, "Helvetica");
    EXPECT_EQ(f->metrics.match, match_of("System Proportional", 100, 100));
    EXPECT_EQ(f->metrics.em_height, 14);
    // A line cell of 16 rows with 3 below the baseline leaves 13 above it.
    EXPECT_EQ(f->metrics.max_baseline_ext, 16);
    EXPECT_EQ(f->metrics.max_descender, 3);
    // The same file as Helv's bold.
    Made helv_bold(match_of("Helv", 100, 100), kBold, "Helv");
    ASSERT_EQ(helv_bold.result, kFontMatched);
    for (int c = 32; c < 256; ++c) EXPECT_EQ(helv_bold.font->widths[c], f->widths[c]) << c;
}

// Picking an -ISO8859-1 file would lose these: they lie outside Latin-1.
TEST_F(FontHost, CodePageCharactersOutsideLatinOneHaveTheirGlyphs) {
    for (const char* face : kFaceNames) {
        SCOPED_TRACE(face);
        Made made(match_of(face, 100, 120), 0, face);
        ASSERT_EQ(made.result, kFontMatched);
        GlyphView dotless_i = font_glyph(*made.font, 213);  // U+0131
        GlyphView florin = font_glyph(*made.font, 159);     // U+0192
        // A character without a glyph still yields a view, so a positive width proves little. This
        // one serves as the sample of a missing glyph that the two others must differ from.
        GlyphView missing = font_glyph(*made.font, 127);    // no font has a glyph for it
        EXPECT_GT(dotless_i.width, 0);
        EXPECT_GT(florin.width, 0);
        // Sizes are compared before the pixels: only when they agree do both coverage arrays hold
        // the same number of bytes for std::equal to walk.
        auto same = [](const GlyphView& a, const GlyphView& b) {
            return a.width == b.width && a.height == b.height && a.bottom == b.bottom &&
                   std::equal(a.coverage, a.coverage + a.width * a.height, b.coverage);
        };
        EXPECT_FALSE(same(dotless_i, missing));
        EXPECT_FALSE(same(florin, missing));
    }
}

TEST_F(FontHost, BoldAndItalicComeFromTheVariantFilesOrAreSimulated) {
    const int32_t helv = match_of("Helv", 100, 120);
    Made plain(helv, 0, "Helv"), bold(helv, kBold, "Helv"), italic(helv, kItalic, "Helv");
    ASSERT_EQ(bold.result, kFontMatched);
    ASSERT_EQ(italic.result, kFontMatched);
    EXPECT_EQ(bold.font->metrics.selection_flags, kBold);
    EXPECT_EQ(italic.font->metrics.selection_flags, kItalic);
    // Helv's bold is helvB, the file of System Proportional's plain variant.
    const int32_t system = match_of("System Proportional", 100, 120);
    Made sys(system, 0, "System Proportional"), sys_bold(system, kBold, "System Proportional");
    // Widths are summed over the alphabet because a single letter may be equally wide in both
    // weights.
    int32_t plain_sum = 0, bold_sum = 0;
    for (int c = 'a'; c <= 'z'; ++c) {
        plain_sum += plain.font->widths[c];
        bold_sum += bold.font->widths[c];
        EXPECT_EQ(bold.font->widths[c], sys.font->widths[c]) << c;
    }
    EXPECT_GT(bold_sum, plain_sum);
    EXPECT_EQ(font_glyph(*bold.font, 'g').width, font_glyph(*sys.font, 'g').width);
    // Plain and bold must agree on the height of the line cell, though their glyphs come from
    // different files.
    EXPECT_EQ(bold.font->metrics.max_baseline_ext, plain.font->metrics.max_baseline_ext);
    GlyphView upright = font_glyph(*plain.font, 'l'), slanted = font_glyph(*italic.font, 'l');
    EXPECT_GT(slanted.width, upright.width);
    // System Proportional is already bold: its bold is drawn twice, one pixel wider.
    for (int c = 33; c < 127; ++c)
        EXPECT_EQ(sys_bold.font->widths[c], sys.font->widths[c] + 1) << c;
    // The average has to grow with the advances, or layout based on it would no longer fit the
    // widened text.
    EXPECT_EQ(sys_bold.font->metrics.ave_char_width, sys.font->metrics.ave_char_width + 1);
}

TEST_F(FontHost, TwelvePointSystemProportionalDrawsText) {
    Made made(match_of("System Proportional", 100, 120), 0, "System Proportional");
    ASSERT_EQ(made.result, kFontMatched);
    Surface s;
    s.resize(300, 40, 0xFFFFFF);
    // The literal is split because a hex escape takes as many hex digits as follow: "\x81ber"
    // would read the b and e as part of the number. 0x81 is u with diaeresis in code page 850, and
    // 0xB3 is the vertical box line.
    const char text[] =
        "Fonts \x81"
        "ber \xB3 gy";
    // Starts at the x the text is drawn from and adds each advance, which gives the end position
    // draw_text must return. The cast keeps codes above 127 from becoming negative indexes where
    // char is signed.
    int32_t want_end = 5;
    for (const char* p = text; *p; ++p) want_end += made.font->widths[static_cast<uint8_t>(*p)];
    TextPaint paint;
    // The length passed leaves out the terminating NUL, which would otherwise be drawn as a
    // character.
    EXPECT_EQ(draw_text(s, s.bounds(), *made.font, 5, 10, text, sizeof text - 1, nullptr, paint),
              want_end);
    int ink = 0, below = 0;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            if (s.at(x, y) == 0) {
                ++ink;
                // Rows count upwards, so smaller y is lower on the surface. With the baseline at
                // 10 and a descender of 3, for example, rows 0 to 6 would have to stay blank.
                below += y < 10 - made.font->metrics.max_descender;
            }
    // Without this lower bound a blank surface would pass the check for ink below the cell.
    EXPECT_GT(ink, 100);
    EXPECT_EQ(below, 0);
    // The box line fills the line cell whatever the font.
    GlyphView bar = font_glyph(*made.font, 179);
    EXPECT_EQ(bar.height, made.font->metrics.max_baseline_ext);
    EXPECT_EQ(bar.width, made.font->widths[uint8_t{'0'}]);
}

// Compares field by field so that a failure names the field. The match number, face name and
// definition flags are included, so a caller comparing a bare strike with a list entry must first
// copy those three over.
void expect_same_metrics(const FontMetrics& a, const FontMetrics& b) {
    EXPECT_STREQ(a.family_name, b.family_name);
    EXPECT_STREQ(a.face_name, b.face_name);
    EXPECT_EQ(a.max_ascender, b.max_ascender);
    EXPECT_EQ(a.max_descender, b.max_descender);
    EXPECT_EQ(a.lowercase_ascent, b.lowercase_ascent);
    EXPECT_EQ(a.internal_leading, b.internal_leading);
    EXPECT_EQ(a.external_leading, b.external_leading);
    EXPECT_EQ(a.ave_char_width, b.ave_char_width);
    EXPECT_EQ(a.max_char_inc, b.max_char_inc);
    EXPECT_EQ(a.em_inc, b.em_inc);
    EXPECT_EQ(a.em_height, b.em_height);
    EXPECT_EQ(a.max_baseline_ext, b.max_baseline_ext);
    EXPECT_EQ(a.x_device_res, b.x_device_res);
    EXPECT_EQ(a.y_device_res, b.y_device_res);
    EXPECT_EQ(a.nominal_point_size, b.nominal_point_size);
    EXPECT_EQ(a.selection_flags, b.selection_flags);
    EXPECT_EQ(a.definition_flags, b.definition_flags);
    EXPECT_EQ(a.match, b.match);
}

// A start takes the enumeration from the cache file and opens no font to measure it: what it
// lists must be what measuring gives, and what every font's strike gives once rasterised.
class FontHostCache : public ::testing::Test {
  protected:
    // The cache directory is redirected before the test makes its first start, so lists and
    // strikes are written to the temporary directory and not to the user's cache.
    void SetUp() override {
        if (!have_100dpi()) GTEST_SKIP() << "xfonts-100dpi is not installed (no helvB10.pcf.gz)";
        const char* old = std::getenv("XDG_CACHE_HOME");
        had_cache_home = old != nullptr;
        // Copied into a string because the pointer from getenv may no longer hold the old value
        // once setenv has run.
        if (old) old_cache_home = old;
        setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    }
    void TearDown() override {
        fonts_end();
        if (had_cache_home)
            setenv("XDG_CACHE_HOME", old_cache_home.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    // Each test has its own fixture and so its own directory, which is why the first start in a
    // test finds nothing cached.
    pmtest::TempDir dir;
    bool had_cache_home = false;
    std::string old_cache_home;
};

// The strike of a listed font read whole from its file, as realising it did before the list
// kept the widths.
std::shared_ptr<Strike> read_whole(const PublicFont& font) {
    // Goes straight to the loaders, past the list and the cache, to give an independent reference
    // for what the layer draws. A bitmap file holds its one size, while an outline must be told
    // which to render. Returns null when the file cannot be loaded.
    RawStrike raw;
    bool ok = font.kind == FontKind::Bitmap
                  ? load_bitmap_strike(font.files[0], true, &raw)
                  : load_outline_strike(font.files[0], font.metrics.nominal_point_size, true, &raw);
    return ok ? finish_strike(raw, Simulation{}, true) : nullptr;
}

// Offsets into the coverage are not compared, only the pixels they lead to, so two strikes may
// pack their ink differently and still pass. Shapes are asserted first, which makes both pixel
// ranges equally long.
void expect_same_glyphs(const Strike& a, const Strike& b) {
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        const Glyph &x = a.glyphs[c], &y = b.glyphs[c];
        ASSERT_EQ(a.widths[c], b.widths[c]);
        ASSERT_EQ(x.left, y.left);
        ASSERT_EQ(x.bottom, y.bottom);
        ASSERT_EQ(x.width, y.width);
        ASSERT_EQ(x.height, y.height);
        ASSERT_TRUE(std::equal(a.coverage.begin() + x.offset,
                               a.coverage.begin() + x.offset + size_t{x.width} * x.height,
                               b.coverage.begin() + y.offset));
    }
}

TEST_F(FontHostCache, FontsAreRealisedFromTheListAndReadOnlyToBeDrawn) {
    ASSERT_TRUE(fonts_start());  // nothing cached yet: measured, and written down
    const std::string file = dir.at("pagrel/fonts");
    ASSERT_TRUE(pmtest::host_file_exists(file));
    std::vector<FontMetrics> measured = fonts_of(nullptr);
    // Measuring has already read files, so the counter is sampled here and only its change is
    // tested.
    const int64_t before_start = host_strikes_read();
    ASSERT_TRUE(fonts_start());  // from the file, the system font too, and nothing read
    EXPECT_EQ(host_strikes_read(), before_start);
    std::vector<FontMetrics> cached = fonts_of(nullptr);
    ASSERT_EQ(cached.size(), measured.size());
    for (size_t i = 0; i < cached.size(); ++i) {
        SCOPED_TRACE(std::string(cached[i].face_name) + " #" + std::to_string(cached[i].match));
        expect_same_metrics(cached[i], measured[i]);
        // Sampled again for each font, so the reference read made by read_whole at the end of one
        // pass cannot upset the count of the next.
        const int64_t before = host_strikes_read();
        Made made(cached[i].match, 0, cached[i].face_name);
        ASSERT_EQ(made.result, kFontMatched);
        expect_same_metrics(made.font->metrics, cached[i]);
        EXPECT_EQ(host_strikes_read(), before);  // realised without its file
        // Drawn: the file is read once, and gives what the list said and what reading the
        // strike whole gives.
        const Strike* ink = font_ink(*made.font);
        ASSERT_NE(ink, nullptr);
        // A second use of the ink, made before the count is checked: both together may cost only
        // one read.
        font_glyph(*made.font, 'A');
        EXPECT_EQ(host_strikes_read(), before + 1);
        std::shared_ptr<Strike> whole = read_whole(font_layer().fonts[i]);
        ASSERT_NE(whole, nullptr);
        // A strike knows nothing of its place in the list, so match number, face name and
        // definition flags are taken from the listed entry before everything else is compared.
        FontMetrics listed = made.font->metrics, rasterised = ink->metrics;
        rasterised.match = listed.match;
        copy_text(rasterised.face_name, listed.face_name);
        rasterised.definition_flags = listed.definition_flags;
        expect_same_metrics(rasterised, listed);
        EXPECT_TRUE(std::equal(std::begin(ink->widths), std::end(ink->widths), made.font->widths));
        expect_same_glyphs(*ink, *whole);
    }

    // The second start did read the file: a name changed in it is what the list says.
    std::string text = pmtest::read_host_file(file);
    // The newlines on both sides make this match a whole line. The first hit belongs to the first
    // font listed, the one checked after the restart.
    size_t family = text.find("\nfamily Helvetica\n");
    ASSERT_NE(family, std::string::npos);
    // 18 is the length of the text found, newlines included: 1 + 6 + 1 + 9 + 1. The replacement is
    // equally long, so the size of the file does not change.
    text.replace(family, 18, "\nfamily Helvetic@\n");
    dir.write("pagrel/fonts", text, 0600);
    ASSERT_TRUE(fonts_start());
    EXPECT_STREQ(fonts_of(nullptr)[0].family_name, "Helvetic@");
}

// A variant the list has not measured is read when it is realised; the plain one when drawn.
TEST_F(FontHostCache, AVariantIsReadWhenRealised) {
    ASSERT_TRUE(fonts_start());
    // The first start measures the fonts and writes the list; this one takes the list from the
    // file, the state in which plain strikes are still unread.
    ASSERT_TRUE(fonts_start());
    const int32_t match = match_of("Courier", 100, 120);
    int64_t before = host_strikes_read();
    Made bold(match, kBold, "Courier");
    ASSERT_EQ(bold.result, kFontMatched);
    EXPECT_EQ(host_strikes_read(), before + 1);
    font_glyph(*bold.font, 'A');
    EXPECT_EQ(host_strikes_read(), before + 1);  // read whole when realised
    // Realising the plain font adds nothing to the count, as its widths come from the list. In all
    // the count goes from n to n + 1 for the bold, stays there for both plain fonts, and reaches n
    // + 2 when the first of them is drawn.
    Made plain(match, 0, "Courier");
    EXPECT_EQ(host_strikes_read(), before + 1);
    Made again(match, 0, "Courier");
    font_glyph(*plain.font, 'A');
    font_glyph(*again.font, 'A');
    EXPECT_EQ(host_strikes_read(), before + 2);  // one strike, shared by both
}

// A strike drawn with is kept: the next start draws the same pixels without its font file, a
// variant realised from its file and a plain strike drawn from the list alike.
TEST_F(FontHostCache, ANextStartDrawsKeptStrikesWithoutTheirFiles) {
    // Draws 51 characters spread over the code page, 1, 6, 11 up to 251. The font is destroyed on
    // return, so only the pixels outlive the call. If no font is matched the surface stays white.
    auto draw = [](uint16_t selection) {
        Made made(match_of("Courier", 100, 120), selection, "Courier");
        Surface s;
        s.resize(400, 30, 0xFFFFFF);
        std::string text;
        for (int c = 1; c < 256; c += 5) text.push_back(static_cast<char>(c));
        if (made.result == kFontMatched)
            draw_text(s, s.bounds(), *made.font, 2, 8, text.data(),
                      static_cast<int32_t>(text.size()), nullptr, TextPaint{});
        return s;
    };
    ASSERT_TRUE(fonts_start());
    const int64_t before = host_strikes_read();
    const Surface plain = draw(0), italic = draw(kItalic);
    EXPECT_EQ(host_strikes_read(), before + 2);
    // Counting black pixels shows that text was really drawn; two blank surfaces would also
    // compare equal.
    int ink = 0;
    for (int32_t y = 0; y < plain.height; ++y)
        for (int32_t x = 0; x < plain.width; ++x) ink += plain.at(x, y) == 0;
    EXPECT_GT(ink, 100);
    // Ends the layer so that the strikes drawn next cannot simply be the ones still held in
    // memory.
    fonts_end();
    ASSERT_TRUE(fonts_start());
    const Surface plain_again = draw(0), italic_again = draw(kItalic);
    // The same total as before the restart: neither the plain nor the italic strike was read from
    // its font file again.
    EXPECT_EQ(host_strikes_read(), before + 2);
    for (const auto& [first, again] : {std::pair{&plain, &plain_again}, {&italic, &italic_again}})
        for (int32_t y = 0; y < first->height; ++y)
            for (int32_t x = 0; x < first->width; ++x)
                ASSERT_EQ(first->at(x, y), again->at(x, y)) << x << "," << y;
}

// The platform's own fontconfig configuration reads the user's: a font rejected there is not
// listed, and the user's configuration is watched like the rest.
TEST_F(FontHostCache, TheUsersFontconfigConfigurationIsRead) {
    const char* old_home = std::getenv("HOME");
    const char* old_config = std::getenv("XDG_CONFIG_HOME");
    // Both values are copied before the environment is changed; afterwards old_config serves only
    // to tell whether the variable was set.
    const std::string home = old_home ? old_home : "", config = old_config ? old_config : "";
    dir.write("home/.config/fontconfig/fonts.conf",
              "<?xml version=\"1.0\"?><fontconfig><selectfont><rejectfont>"
              "<glob>/usr/share/fonts/X11/100dpi/courR*</glob></rejectfont></selectfont>"
              "</fontconfig>");
    setenv("HOME", dir.at("home").c_str(), 1);
    // With XDG_CONFIG_HOME unset the user's configuration is looked for in .config under HOME,
    // which now leads to the file written above.
    unsetenv("XDG_CONFIG_HOME");
    const bool started = fonts_start();
    // The environment is put back before the result is asserted, because a failing ASSERT leaves
    // the test at once and later tests would inherit the temporary home.
    setenv("HOME", home.c_str(), 1);
    if (old_config) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ASSERT_TRUE(started);
    bool courier_100dpi = false;
    // Looks through every file of every font, so a variant file from the rejected set would be
    // caught as well as a plain one.
    for (const PublicFont& f : font_layer().fonts)
        for (const std::string& file : f.files)
            courier_100dpi |= file.find("/100dpi/courR") != std::string::npos;
    EXPECT_FALSE(courier_100dpi);
    // The cached list must name the user's configuration file. The leading space and closing
    // newline make sure that the whole path stands at the end of a line.
    EXPECT_NE(pmtest::read_host_file(dir.at("pagrel/fonts"))
                  .find(" " + dir.at("home/.config/fontconfig/fonts.conf") + "\n"),
              std::string::npos);
}

// Starting without some of the host's fonts, to reach the fallbacks.
class FontHostFallback : public ::testing::Test {
  protected:
    // Nothing is started in a SetUp here: each test starts the layer with its own sources, and
    // this ends it before the next one.
    void TearDown() override { fonts_end(); }
};

TEST_F(FontHostFallback, WithoutBitmapFilesTheOutlineFontIsRenderedInTheSixSizes) {
    if (!have_liberation()) GTEST_SKIP() << "fonts-liberation2 is not installed";
    FontSources sources;
    sources.bitmap_fonts = false;
    ASSERT_TRUE(fonts_start(sources));
    for (const char* face : kFaceNames) {
        SCOPED_TRACE(face);
        std::vector<FontMetrics> fonts = fonts_of(face);
        // Six rendered sizes and then the outline font itself. The rendered ones are listed as
        // ordinary 100 dpi strikes, without the outline flag.
        ASSERT_EQ(fonts.size(), 7u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(fonts[i].x_device_res, 100);
            EXPECT_EQ(fonts[i].definition_flags & kFontDefOutline, 0);
            EXPECT_EQ(fonts[i].nominal_point_size, kSizes[i]);
        }
        EXPECT_EQ(fonts[6].definition_flags & kFontDefOutline, kFontDefOutline);
    }
    const Font* f = system_font();
    EXPECT_EQ(f->metrics.nominal_point_size, 100);
    EXPECT_STREQ(f->metrics.family_name, "Liberation Sans");
    // Rendered with grey levels.
    GlyphView a = font_glyph(*f, 'A');
    bool grey = false;
    // A value strictly between 0 and 255 is a partly covered pixel; one is enough to show that the
    // glyph was not reduced to black and white.
    for (int32_t i = 0; i < a.width * a.height; ++i)
        grey |= a.coverage[i] > 0 && a.coverage[i] < 255;
    EXPECT_TRUE(grey);
}

TEST_F(FontHostFallback, WithoutAnyFontItSaysSoAndUsesTheTestSet) {
    FontSources none;
    none.bitmap_fonts = false;
    none.outline_fonts = false;
    // Capture has to begin before the start, since the message is written while it runs.
    testing::internal::CaptureStderr();
    // False reports that no host font was found, yet the layer is usable afterwards: the queries
    // below are answered from the test set.
    EXPECT_FALSE(fonts_start(none));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("font"), std::string::npos);
    // The first newline is also the last character, so the message is one complete line.
    EXPECT_EQ(said.find('\n'), said.size() - 1);  // one line
    EXPECT_TRUE(using_test_fonts());
    EXPECT_EQ(query_public_fonts(nullptr, nullptr, 0), 24);
    EXPECT_EQ(system_font()->metrics.max_baseline_ext, 20);
}

}  // namespace
}  // namespace pm
