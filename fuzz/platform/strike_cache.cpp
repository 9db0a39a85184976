// The kept strikes' files. A strike the target makes (any metrics, widths and glyphs, solid or
// grey) and keeps through the writer reads back equal to what was kept; the file cut short at
// any byte, or with bytes added, is refused, and so is one read for another source (another
// file, kind, size or simulation) or after its font file was replaced; with bytes changed in its
// origin it is refused or still the strike kept. Any other bytes (the written file with bytes
// changed behind its origin, any bytes behind a true origin, the body of a file kept by any
// program behind a true origin, or the bytes alone) are refused or give a strike whose every
// glyph's ink lies inside the coverage and rows it holds, whose names end inside their fields,
// and whose glyphs, each drawn at the corners of a clip in a small surface, write nothing
// outside the clip (the sanitizers hold what is read).
//
// Input: from the end, the kind of case, the source and the strike's numbers; the strike's
// names, or the file's bytes, from the front.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/platform/font_metrics.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/base/surface.h"
#include "platform/base/text.h"
#include "platform/fonts/draw_text.h"
#include "platform/fonts/layer.h"
#include "platform/fonts/strike.h"
#include "platform/fonts/strike_cache.h"

namespace {

constexpr int kLargestInk = 40;  // a glyph's width and height in the target's strikes
constexpr pm::Rgb kPaper = 0xFFFFFF;

// The font files a source can name: two that exist and one that does not.
struct Files {
    std::string font, other, missing;
};

const Files& files() {
    static const Files f = [] {
        const std::string& dir = FuzzScratchDirectory();
        Files made{dir + "/font.pcf.gz", dir + "/other.pcf.gz", dir + "/missing.pcf.gz"};
        FuzzWriteFile(made.font, "a strike's font file");
        FuzzWriteFile(made.other, "another font file");
        return made;
    }();
    return f;
}

pm::StrikeSource MakeSource(FuzzedDataProvider& in) {
    pm::StrikeSource s;
    const int file = in.ConsumeIntegralInRange(0, 7);
    s.file = file == 6 ? files().other : file == 7 ? files().missing : files().font;
    s.kind = static_cast<pm::FontKind>(in.ConsumeIntegralInRange(0, 3));
    s.decipoints = in.ConsumeIntegral<uint16_t>();
    s.sim.bold = in.ConsumeBool();
    s.sim.italic = in.ConsumeBool();
    return s;
}

// A source that differs from s in one thing.
pm::StrikeSource OtherSource(FuzzedDataProvider& in, const pm::StrikeSource& s) {
    pm::StrikeSource o = s;
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: o.file = s.file == files().font ? files().other : files().font; break;
        case 1: o.kind = static_cast<pm::FontKind>((static_cast<int>(s.kind) + 1) % 4); break;
        case 2:
            o.decipoints = static_cast<uint16_t>(s.decipoints ^ in.ConsumeIntegralInRange(1, 0xFFFF));
            break;
        case 3: o.sim.bold = !s.sim.bold; break;
        default: o.sim.italic = !s.sim.italic; break;
    }
    return o;
}

// Coverage byte i of a glyph drawn from seed: grey anywhere, or only 0 and 255 when solid.
uint8_t CoverageByte(uint32_t seed, size_t i, bool solid) {
    uint32_t h = (seed ^ static_cast<uint32_t>(i)) * 2654435761u;
    h ^= h >> 15;
    return solid ? ((h & 1) ? 255 : 0) : static_cast<uint8_t>(h >> 8);
}

// One inked glyph, packed as the strike maker packs it: coverage bottom row first, and for a
// solid glyph its rows' bits beside.
void AddGlyph(FuzzedDataProvider& in, pm::Strike* s) {
    pm::Glyph& g = s->glyphs[in.ConsumeIntegral<uint8_t>()];
    g = pm::Glyph{};
    g.left = in.ConsumeIntegral<int16_t>();
    g.bottom = in.ConsumeIntegral<int16_t>();
    g.width = in.ConsumeIntegralInRange<uint16_t>(1, kLargestInk);
    g.height = in.ConsumeIntegralInRange<uint16_t>(1, kLargestInk);
    g.solid = g.width <= 32 && in.ConsumeBool();
    g.offset = static_cast<uint32_t>(s->coverage.size());
    const uint32_t seed = in.ConsumeIntegral<uint32_t>();
    for (size_t i = 0; i < size_t{g.width} * g.height; ++i)
        s->coverage.push_back(CoverageByte(seed, i, g.solid));
    if (!g.solid) return;
    g.bits = static_cast<uint32_t>(s->row_bits.size());
    for (size_t row = 0; row < g.height; ++row) {
        uint32_t bits = 0;
        for (size_t x = 0; x < g.width; ++x)
            if (s->coverage[g.offset + row * g.width + x] == 255) bits |= 1u << x;
        s->row_bits.push_back(bits);
    }
}

std::shared_ptr<pm::Strike> MakeStrike(FuzzedDataProvider& in) {
    auto s = std::make_shared<pm::Strike>();
    pm::FontMetrics& m = s->metrics;
    pm::copy_text(m.family_name, in.ConsumeRandomLengthString(40).c_str());
    pm::copy_text(m.face_name, in.ConsumeRandomLengthString(40).c_str());
    for (int32_t* v : {&m.max_ascender, &m.max_descender, &m.lowercase_ascent, &m.internal_leading,
                       &m.external_leading, &m.ave_char_width, &m.max_char_inc, &m.em_inc,
                       &m.em_height, &m.max_baseline_ext, &m.match})
        *v = in.ConsumeIntegral<int32_t>();
    for (uint16_t* v : {&m.x_device_res, &m.y_device_res, &m.nominal_point_size,
                        &m.selection_flags, &m.definition_flags})
        *v = in.ConsumeIntegral<uint16_t>();
    const int32_t base = in.ConsumeIntegral<int32_t>(), step = in.ConsumeIntegralInRange(-9, 9);
    for (int c = 0; c < 256; ++c) s->widths[c] = static_cast<int32_t>(base + int64_t{step} * c);
    const int inked = in.ConsumeIntegralInRange(0, 256);
    for (int i = 0; i < inked && in.remaining_bytes() > 0; ++i) AddGlyph(in, s.get());
    return s;
}

bool SameGlyph(const pm::Glyph& a, const pm::Glyph& b) {
    return a.left == b.left && a.bottom == b.bottom && a.width == b.width &&
           a.height == b.height && a.offset == b.offset && a.solid == b.solid && a.bits == b.bits;
}

bool SameStrike(const pm::Strike& a, const pm::Strike& b) {
    bool glyphs = true;
    for (int c = 0; c < 256; ++c) glyphs = glyphs && SameGlyph(a.glyphs[c], b.glyphs[c]);
    return glyphs && SameMetricsButMatch(a.metrics, b.metrics) &&
           a.metrics.match == b.metrics.match &&
           std::equal(std::begin(a.widths), std::end(a.widths), b.widths) &&
           a.coverage == b.coverage && a.row_bits == b.row_bits;
}

// Whether a glyph's ink lies inside what the strike holds, as drawing it takes it.
bool InkInside(const pm::Glyph& g, const pm::Strike& s) {
    const uint64_t area = uint64_t{g.width} * g.height;
    if (area == 0) return !g.solid;
    if (uint64_t{g.offset} + area > s.coverage.size()) return false;
    return !g.solid || (g.width <= 32 && uint64_t{g.bits} + g.height <= s.row_bits.size());
}

// Draws every glyph with its ink's corners on the clip's corners, and the whole code page in one
// run over filled cells; nothing outside the clip may change.
void CheckDrawing(std::shared_ptr<const pm::Strike> strike) {
    pm::Font font;
    std::shared_ptr<pm::StrikeSlot> slot = pm::slot_of(strike);
    font.metrics = slot->measure.metrics;
    std::copy(std::begin(slot->measure.widths), std::end(slot->measure.widths), font.widths);
    font.glyphs = std::move(slot);
    pm::Surface surface;
    surface.resize(48, 40, kPaper);
    const pm::Rect clip{4, 4, 44, 36};
    pm::TextPaint paint;
    paint.colour = 0x102030;
    for (int c = 0; c < 256; ++c) {
        const pm::Glyph& g = strike->glyphs[c];
        const char text = static_cast<char>(c);
        pm::draw_text(surface, clip, font, clip.left - g.left, clip.bottom - g.bottom, &text, 1,
                  nullptr, paint);
        pm::draw_text(surface, clip, font, clip.right - g.left - g.width,
                  clip.top - g.bottom - g.height, &text, 1, nullptr, paint);
    }
    char all[256];
    for (int c = 0; c < 256; ++c) all[c] = static_cast<char>(c);
    paint.overpaint = true;
    pm::draw_text(surface, clip, font, clip.left, clip.bottom + 8, all, 256, nullptr, paint);
    for (int32_t y = 0; y < surface.height; ++y)
        for (int32_t x = 0; x < surface.width; ++x)
            if (x < clip.left || x >= clip.right || y < clip.bottom || y >= clip.top)
                FUZZ_CHECK(surface.at(x, y) == kPaper, "nothing is drawn outside the clip");
}

// What a strike read back from bytes that were not written so must be, if it is read at all.
void CheckReadStrike(const std::shared_ptr<pm::Strike>& strike) {
    if (!strike) return;
    FUZZ_CHECK(std::memchr(strike->metrics.family_name, 0, sizeof strike->metrics.family_name) &&
                   std::memchr(strike->metrics.face_name, 0, sizeof strike->metrics.face_name),
               "a strike's names end inside their fields");
    for (const pm::Glyph& g : strike->glyphs)
        FUZZ_CHECK(InkInside(g, *strike), "every glyph's ink lies inside the strike");
    CheckDrawing(strike);
}

std::shared_ptr<pm::Strike> Decode(const std::vector<uint8_t>& bytes,
                                   const pm::StrikeSource& source) {
    return pm::decode_strike(bytes.data(), bytes.size(), source);
}

// How many bytes of a kept file name its origin: the first byte that differs between two
// strikes of the same source that differ in their first byte.
size_t OriginSize(const pm::StrikeSource& source) {
    pm::Strike a, b;
    b.metrics.family_name[0] = 'x';
    const std::vector<uint8_t> x = pm::encode_strike(source, a), y = pm::encode_strike(source, b);
    FUZZ_CHECK(!x.empty() && x.size() == y.size(), "a blank strike is kept");
    return static_cast<size_t>(std::mismatch(x.begin(), x.end(), y.begin()).first - x.begin());
}

// Gives the font file another inode, as a package update does.
void ReplaceFontFile(const std::string& file) {
    const std::string fresh = file + ".new";
    FUZZ_CHECK(FuzzWriteFile(fresh, FuzzReadFile(file)) &&
                   std::rename(fresh.c_str(), file.c_str()) == 0,
               "the target replaces the font file");
}

void CheckWrittenStrike(FuzzedDataProvider& in, const pm::StrikeSource& source) {
    const int change = in.ConsumeIntegralInRange(0, 6);
    const uint32_t at = in.ConsumeIntegral<uint32_t>();
    const pm::StrikeSource other = OtherSource(in, source);
    std::vector<uint8_t> edits;
    for (int i = in.ConsumeIntegralInRange(1, 8); i > 0; --i) {
        edits.push_back(in.ConsumeIntegral<uint8_t>());
        edits.push_back(in.ConsumeIntegral<uint8_t>());
    }
    const std::shared_ptr<pm::Strike> made = MakeStrike(in);
    std::vector<uint8_t> file = pm::encode_strike(source, *made);
    FUZZ_CHECK(!file.empty(), "a strike of a source the file system can name is kept");
    switch (change) {
        case 0: {
            std::shared_ptr<pm::Strike> back = Decode(file, source);
            FUZZ_CHECK(back && SameStrike(*back, *made), "a kept strike reads back as it was");
            return;
        }
        case 1:
            file.resize(at % file.size());
            FUZZ_CHECK(!Decode(file, source), "a file cut short is refused");
            return;
        case 2:
            file.insert(file.end(), edits.begin(), edits.end());
            FUZZ_CHECK(!Decode(file, source), "a file with bytes added is refused");
            return;
        case 3:
            FUZZ_CHECK(!Decode(file, other), "a strike kept for another source is refused");
            return;
        case 4:
            if (source.file == files().missing) return;
            ReplaceFontFile(source.file);
            FUZZ_CHECK(!Decode(file, source), "a strike whose font file was replaced is refused");
            return;
        case 5: {
            const size_t origin = OriginSize(source);
            for (size_t i = 0; i + 1 < edits.size(); i += 2)
                file[origin + (at + edits[i] * 131u) % (file.size() - origin)] = edits[i + 1];
            CheckReadStrike(Decode(file, source));
            return;
        }
        default: {
            // Bytes changed in the magic line or the origin only: the strike is refused, or,
            // where the change says the same, it is the one kept.
            const size_t origin = OriginSize(source);
            for (size_t i = 0; i + 1 < edits.size(); i += 2)
                file[(at + edits[i] * 131u) % origin] = edits[i + 1];
            std::shared_ptr<pm::Strike> back = Decode(file, source);
            FUZZ_CHECK(!back || SameStrike(*back, *made),
                       "a strike whose origin was changed is refused or the one kept");
        }
    }
}

// The body of a file some program kept: what follows its magic line, its program and its
// source, each a text with its stamp, and the five bytes of kind, size and simulations. All
// the bytes when they do not read so.
std::vector<uint8_t> BodyOf(const std::vector<uint8_t>& kept, size_t magic) {
    constexpr size_t kStamp = 1 + 6 * 8;
    size_t at = magic;
    for (int text = 0; text < 2; ++text) {
        uint32_t size = 0;
        if (kept.size() < at + sizeof size) return kept;
        std::memcpy(&size, kept.data() + at, sizeof size);
        if (kept.size() - at - sizeof size < uint64_t{size} + kStamp) return kept;
        at += sizeof size + size + kStamp;
    }
    if (kept.size() - at < 5) return kept;
    return std::vector<uint8_t>(kept.begin() + static_cast<std::ptrdiff_t>(at + 5), kept.end());
}

void CheckOtherBytes(FuzzedDataProvider& in, const pm::StrikeSource& source, int how) {
    std::vector<uint8_t> bytes = in.ConsumeRemainingBytes<uint8_t>();
    if (how == 0) {
        CheckReadStrike(Decode(bytes, source));
        return;
    }
    std::vector<uint8_t> file = pm::encode_strike(source, pm::Strike{});
    file.resize(OriginSize(source));
    if (how == 2) bytes = BodyOf(bytes, std::string_view("pagrel strike 1\n").size());
    file.insert(file.end(), bytes.begin(), bytes.end());
    CheckReadStrike(Decode(file, source));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider in(bytes, size);
    const int how = in.ConsumeIntegralInRange(0, 3);
    const pm::StrikeSource source = MakeSource(in);
    if (how == 3)
        CheckWrittenStrike(in, source);
    else
        CheckOtherBytes(in, source, how);
    return 0;
}
