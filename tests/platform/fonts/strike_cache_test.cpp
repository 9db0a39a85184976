// Strikes kept between runs: one read back draws exactly what the strike made from its font
// file draws, and a kept strike is never used once its font file changed, when it was kept for
// another strike or by another program, or when it does not read back whole. On a copy of a
// Courier file of xfonts-100dpi; skipped where the package is missing.
#include "platform/fonts/strike_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "platform/base/surface.h"
#include "platform/fonts/draw_text.h"
#include "platform/fonts/file_stamp.h"
#include "platform/fonts/freetype_strike.h"
#include "platform/fonts/layer.h"
#include "tests/support/platform/temp_dir.h"

namespace pm {
namespace {

constexpr const char* kCourier = "/usr/share/fonts/X11/100dpi/courR10.pcf.gz";
constexpr const char* kCourierBold = "/usr/share/fonts/X11/100dpi/courB10.pcf.gz";
constexpr const char* kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

std::shared_ptr<Strike> made_from_file(const StrikeSource& source) {
    RawStrike raw;
    bool ok = source.kind == FontKind::Bitmap
                  ? load_bitmap_strike(source.file, true, &raw)
                  : load_outline_strike(source.file, source.decipoints, true, &raw);
    return ok ? finish_strike(raw, source.sim, true) : nullptr;
}

// Every character of code page 850 but 0, drawn in one run from a font holding the strike.
Surface drawn_with(std::shared_ptr<const Strike> strike) {
    Font font;
    std::shared_ptr<StrikeSlot> slot = slot_of(std::move(strike));
    font.metrics = slot->measure.metrics;
    std::copy(std::begin(slot->measure.widths), std::end(slot->measure.widths), font.widths);
    font.glyphs = std::move(slot);
    std::string text;
    for (int c = 1; c < 256; ++c) text.push_back(static_cast<char>(c));
    Surface surface;
    surface.resize(4000, 40, 0xFFFFFF);
    TextPaint paint;
    paint.colour = 0x102030;
    draw_text(surface, Rect{0, 0, 4000, 40}, font, 2, 12, text.data(),
              static_cast<int32_t>(text.size()), nullptr, paint);
    return surface;
}

bool same_pixels(const Surface& a, const Surface& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

class StrikeCache : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access(kCourier, R_OK) != 0 || access(kCourierBold, R_OK) != 0)
            GTEST_SKIP() << "xfonts-100dpi is not installed (no courR10.pcf.gz)";
        dir.write("fonts/cour.pcf.gz", pmtest::read_host_file(kCourier));
        source.file = dir.at("fonts/cour.pcf.gz");
        source.kind = FontKind::Bitmap;
        path = strike_cache_path(dir.at("cache/pagrel/fonts"), source);
    }
    // Keeps the strike made from the file now, and returns it.
    std::shared_ptr<Strike> keep() {
        std::shared_ptr<Strike> strike = made_from_file(source);
        if (strike) write_cached_strike(path, source, *strike);
        return strike;
    }
    pmtest::TempDir dir;
    StrikeSource source;
    std::string path;
};

TEST_F(StrikeCache, AKeptStrikeDrawsWhatTheFontFileDraws) {
    const Simulation sims[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Simulation& sim : sims) {
        SCOPED_TRACE(std::string(sim.bold ? "bold" : "") + (sim.italic ? " italic" : ""));
        source.sim = sim;
        path = strike_cache_path(dir.at("cache/pagrel/fonts"), source);
        std::shared_ptr<Strike> made = keep();
        ASSERT_NE(made, nullptr);
        std::shared_ptr<Strike> kept = read_cached_strike(path, source);
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(same_pixels(drawn_with(made), drawn_with(kept)));
        EXPECT_STREQ(kept->metrics.family_name, made->metrics.family_name);
        EXPECT_EQ(kept->metrics.max_baseline_ext, made->metrics.max_baseline_ext);
        EXPECT_EQ(kept->metrics.ave_char_width, made->metrics.ave_char_width);
        EXPECT_EQ(kept->metrics.em_inc, made->metrics.em_inc);
        EXPECT_EQ(kept->metrics.nominal_point_size, made->metrics.nominal_point_size);
        EXPECT_TRUE(std::equal(std::begin(kept->widths), std::end(kept->widths), made->widths));
        EXPECT_EQ(kept->coverage, made->coverage);
        EXPECT_EQ(kept->row_bits, made->row_bits);
    }
}

// An outline font rendered at a size keeps its grey ink (only the platform's own box glyphs
// are kept as rows of bits).
TEST_F(StrikeCache, AKeptRenderedStrikeDrawsWhatTheFontFileDraws) {
    if (access(kSans, R_OK) != 0) GTEST_SKIP() << "fonts-liberation2 is not installed";
    source.file = kSans;
    source.kind = FontKind::Rendered;
    source.decipoints = 100;
    path = strike_cache_path(dir.at("cache/pagrel/fonts"), source);
    std::shared_ptr<Strike> made = keep();
    ASSERT_NE(made, nullptr);
    std::shared_ptr<Strike> kept = read_cached_strike(path, source);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(same_pixels(drawn_with(made), drawn_with(kept)));
    EXPECT_EQ(kept->coverage, made->coverage);
    EXPECT_EQ(kept->row_bits, made->row_bits);
}

// A strike with no ink at all (every glyph blank) reads back as it was kept.
TEST_F(StrikeCache, AKeptStrikeWithoutInkReadsBack) {
    std::shared_ptr<Strike> made = made_from_file(source);
    ASSERT_NE(made, nullptr);
    Strike blank = *made;
    for (Glyph& g : blank.glyphs) g = Glyph{};
    blank.coverage.clear();
    blank.row_bits.clear();
    write_cached_strike(path, source, blank);
    std::shared_ptr<Strike> kept = read_cached_strike(path, source);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->coverage.empty() && kept->row_bits.empty());
    EXPECT_TRUE(std::equal(std::begin(kept->widths), std::end(kept->widths), made->widths));
}

// Each strike has a file of its own, beside the font list.
TEST_F(StrikeCache, EachStrikeIsKeptInAFileOfItsOwn) {
    StrikeSource bold = source, rendered = source, other = source;
    bold.sim.bold = true;
    rendered.kind = FontKind::Rendered;
    rendered.decipoints = 100;
    other.file = dir.at("fonts/other.pcf.gz");
    const std::string list = dir.at("cache/pagrel/fonts");
    EXPECT_EQ(path.rfind(dir.at("cache/pagrel/strikes/"), 0), 0u) << path;
    for (const StrikeSource& s : {bold, rendered, other}) EXPECT_NE(strike_cache_path(list, s), path);
    EXPECT_EQ(strike_cache_path(list, source), path);
    EXPECT_EQ(strike_cache_path("", source), "");
}

// The font file changed since the strike was kept: rewritten in place, or replaced.
TEST_F(StrikeCache, AStrikeWhoseFontFileChangedIsNotUsed) {
    const struct {
        const char* what;
        const char* contents;  // the new file's; nullptr: the same bytes written again
    } changes[] = {{"rewritten in place with the same bytes", nullptr},
                   {"replaced by the bold strike", kCourierBold}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        ASSERT_NE(keep(), nullptr);
        ASSERT_NE(read_cached_strike(path, source), nullptr);
        const std::string bytes = pmtest::read_host_file(change.contents ? change.contents : kCourier);
        if (change.contents) {
            dir.write("fonts/new.pcf.gz", bytes);
            ASSERT_EQ(std::rename(dir.at("fonts/new.pcf.gz").c_str(), source.file.c_str()), 0);
        } else {
            usleep(10000);  // a time the file system can tell from the last
            dir.write("fonts/cour.pcf.gz", bytes);
        }
        EXPECT_EQ(read_cached_strike(path, source), nullptr);
    }
}

// A file kept for another strike, say one whose name's hash is the same, is not taken for it.
TEST_F(StrikeCache, AStrikeKeptForAnotherIsNotUsed) {
    ASSERT_NE(keep(), nullptr);
    StrikeSource bold = source, italic = source, rendered = source, other = source;
    bold.sim.bold = true;
    italic.sim.italic = true;
    rendered.kind = FontKind::Rendered;
    other.decipoints = 120;
    for (const StrikeSource& s : {bold, italic, rendered, other})
        EXPECT_EQ(read_cached_strike(path, s), nullptr);
    EXPECT_NE(read_cached_strike(path, source), nullptr);
}

// Another build of the program may make strikes another way: what one kept, another makes anew.
TEST_F(StrikeCache, AStrikeKeptByAnotherProgramIsNotUsed) {
    ASSERT_NE(keep(), nullptr);
    const std::string bytes = pmtest::read_host_file(path);
    const std::string program = program_path();
    const size_t at = bytes.find(program);
    ASSERT_NE(at, std::string::npos);
    // The program's file is followed by its stamp: whether it is there, then its inode.
    const struct {
        const char* what;
        size_t byte;
    } others[] = {{"a program of another name", at + program.size() - 1},
                  {"another build in the same place", at + program.size() + 1}};
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        std::string changed = bytes;
        changed[other.byte] ^= 1;
        dir.write("kept", changed);
        EXPECT_EQ(read_cached_strike(dir.at("kept"), source), nullptr);
    }
}

// A file cut short anywhere, or with bytes added, is not used.
TEST_F(StrikeCache, AKeptStrikeThatIsNotWholeIsNotUsed) {
    ASSERT_NE(keep(), nullptr);
    const std::string bytes = pmtest::read_host_file(path);
    const size_t cuts[] = {0, 10, 16, 40, 200, 1200, bytes.size() / 2, bytes.size() - 1};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        dir.write("kept", bytes.substr(0, cut));
        EXPECT_EQ(read_cached_strike(dir.at("kept"), source), nullptr);
    }
    dir.write("kept", bytes + '\0');
    EXPECT_EQ(read_cached_strike(dir.at("kept"), source), nullptr);
    dir.write("kept", bytes);
    EXPECT_NE(read_cached_strike(dir.at("kept"), source), nullptr);
}

// A glyph that would be drawn from outside the strike's ink: the file is not used.
TEST_F(StrikeCache, AKeptGlyphOutsideTheInkIsNotUsed) {
    std::shared_ptr<Strike> made = made_from_file(source);
    ASSERT_NE(made, nullptr);
    const Glyph a = made->glyphs[uint8_t{'A'}];
    ASSERT_TRUE(a.solid && a.width > 0 && a.height > 0);
    struct Damage {
        const char* what;
        void (*apply)(Glyph&, const Strike&);
    };
    const Damage damages[] = {
        {"coverage past the end",
         [](Glyph& g, const Strike& s) { g.offset = static_cast<uint32_t>(s.coverage.size()); }},
        {"rows past the end",
         [](Glyph& g, const Strike& s) { g.bits = static_cast<uint32_t>(s.row_bits.size()); }},
        {"solid and wider than a row", [](Glyph& g, const Strike&) { g.width = 40; }},
        {"solid without ink", [](Glyph& g, const Strike&) { g.height = 0; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        Strike damaged = *made;
        damage.apply(damaged.glyphs[uint8_t{'A'}], damaged);
        write_cached_strike(path, source, damaged);
        EXPECT_EQ(read_cached_strike(path, source), nullptr);
    }
    write_cached_strike(path, source, *made);
    EXPECT_NE(read_cached_strike(path, source), nullptr);
}

// A strike larger than a kept file may be when it is read back is not kept at all, rather than
// written again at every start.
TEST_F(StrikeCache, AStrikeTooLargeToReadBackIsNotKept) {
    Strike large;
    large.coverage.assign(9u << 20, 0);
    write_cached_strike(path, source, large);
    EXPECT_FALSE(pmtest::host_file_exists(path));
    large.coverage.assign(1u << 20, 0);
    write_cached_strike(path, source, large);
    EXPECT_NE(read_cached_strike(path, source), nullptr);
}

}  // namespace
}  // namespace pm
