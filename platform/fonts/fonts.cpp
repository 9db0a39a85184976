/*
 * Holds the current font set and turns requests into realised fonts. Starting takes the list from
 * the cache or measures the host's fonts, then installs it, which numbers the matches and makes
 * the system font. A request finds a listed font, gets the slot for its variant and copies the
 * slot's measure into a Font that shares the slot. Where the list already has the widths, the ink
 * waits until font_ink first needs it. The set, its slots and the read count live in font_state().
 */
#include "platform/fonts/fonts.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/base/text.h"
#include "platform/fonts/font_cache.h"
#include "platform/fonts/freetype_strike.h"
#include "platform/fonts/layer.h"
#include "platform/fonts/state.h"
#include "platform/fonts/strike_cache.h"
#include "platform/fonts/test_fonts.h"

namespace pm {

// The order matters: make_system_font looks for face 0 first and face 2 next. The last field marks
// a face whose plain variant is the family's bold.
const FaceInfo kFaces[kFaceCount] = {
    {"System Proportional", "Helvetica", "Liberation Sans", true},
    {"Courier", "Courier", "Liberation Mono", false},
    {"Helv", "Helvetica", "Liberation Sans", false},
    {"Tms Rmn", "Times", "Liberation Serif", false},
};

int face_index(const char* name) {
    // A null name ends the loop at once and gives -1, like an unknown one.
    for (int i = 0; name && i < kFaceCount; ++i)
        if (std::strcmp(name, kFaces[i].name) == 0) return i;
    return -1;
}

namespace {

constexpr uint16_t kSelectItalic = 0x0001;
constexpr uint16_t kSelectBold = 0x0020;
constexpr uint16_t kSystemSize = 100;  // decipoints

bool is_display_bitmap(const FontMetrics& m) {
    return m.x_device_res == kDisplayFontResolution && m.y_device_res == kDisplayFontResolution &&
           (m.definition_flags & kFontDefOutline) == 0;
}

// The face's font at the display's resolution in this size, else -1.
int find_display_font(const std::vector<PublicFont>& fonts, int face, uint16_t size) {
    for (size_t i = 0; i < fonts.size(); ++i) {
        const FontMetrics& m = fonts[i].metrics;
        if (face_index(m.face_name) == face && m.nominal_point_size == size && is_display_bitmap(m))
            return static_cast<int>(i);
    }
    return -1;
}

// Which variant file stands in for a missing one, and what is simulated on it. (System
// Proportional has no bold files of its own: its plain variant is already the family's bold.)
int resolve_variant(const PublicFont& font, int variant, Simulation* sim) {
    // Bold italic tries both, then bold, then italic, then plain, so a real bold file that is
    // slanted wins over a real italic one that is emboldened.
    const int tries[] = {variant, variant & ~kVariantItalic, variant & ~kVariantBold, 0};
    for (int v : tries) {
        if (font.files[v].empty()) continue;
        // Simulate just what was asked for and the chosen file lacks: bold italic on a bold file
        // sets italic alone.
        sim->bold = (variant & kVariantBold) && !(v & kVariantBold);
        sim->italic = (variant & kVariantItalic) && !(v & kVariantItalic);
        return v;
    }
    return -1;
}

// A strike drawn with in an earlier run is taken as it was kept; one made from its file now is
// kept for the next.
std::shared_ptr<Strike> load_host_strike(const StrikeSource& source) {
    const std::string kept = strike_cache_path(font_cache_path(), source);
    if (std::shared_ptr<Strike> strike = read_cached_strike(kept, source)) return strike;
    // Counts attempts to read a font file, failed ones included; a strike taken from the cache
    // returns before this.
    ++font_state().host_strikes_read;
    RawStrike raw;
    bool ok = source.kind == FontKind::Bitmap
                  ? load_bitmap_strike(source.file, true, &raw)
                  : load_outline_strike(source.file, source.decipoints, true, &raw);
    if (!ok) return nullptr;
    // The simulation is applied before the strike is written, so a kept strike needs no more work
    // when it is read back.
    std::shared_ptr<Strike> strike = finish_strike(raw, source.sim, true);
    write_cached_strike(kept, source, *strike);
    return strike;
}

StrikeMeasure measure_of(const Strike& strike) {
    StrikeMeasure m;
    m.metrics = strike.metrics;
    std::memcpy(m.widths, strike.widths, sizeof m.widths);
    return m;
}

// The plain variant measured with the list: the enumerated metrics are its strike's (their
// em increment and widest advance come from the widths, as a finished strike's do).
StrikeMeasure listed_measure(const PublicFont& font) {
    // The caller must have checked plain_widths, which has to hold all 256 entries for this copy.
    StrikeMeasure m;
    m.metrics = font.metrics;
    std::memcpy(m.widths, font.plain_widths.get(), sizeof m.widths);
    return m;
}

// The line cell and widths come from the strike, which may be a bold or italic file; what
// identifies the font (name, match, size, resolution) comes from the listed record, so a variant
// still answers as the font that was asked for.
void fill_font(const StrikeMeasure& strike, const FontMetrics& request, uint16_t selection,
               Font* out) {
    out->metrics = strike.metrics;
    copy_text(out->metrics.face_name, request.face_name);
    out->metrics.match = request.match;
    out->metrics.definition_flags = request.definition_flags;
    out->metrics.nominal_point_size = request.nominal_point_size;
    out->metrics.x_device_res = request.x_device_res;
    out->metrics.y_device_res = request.y_device_res;
    out->metrics.selection_flags = selection & (kSelectItalic | kSelectBold);
    std::memcpy(out->widths, strike.widths, sizeof out->widths);
}

int variant_of(uint16_t selection) {
    return ((selection & kSelectBold) ? kVariantBold : 0) |
           ((selection & kSelectItalic) ? kVariantItalic : 0);
}

void make_system_font(FontLayer& layer) {
    const std::vector<PublicFont>& fonts = layer.fonts;
    // First choice is face 0 at 10 points, then Helv at that size, then whatever font is listed
    // first. The last two are skipped for the test set, which goes on to the built-in font below.
    int index = find_display_font(fonts, 0, kSystemSize);
    if (index < 0 && !layer.test_set) index = find_display_font(fonts, 2, kSystemSize);
    if (index < 0 && !layer.test_set && !fonts.empty()) index = 0;
    std::shared_ptr<StrikeSlot> slot;
    if (index >= 0) slot = variant_strike(layer.fonts[index], 0);
    if (slot) {
        layer.system = Font{};
        fill_font(slot->measure, layer.fonts[index].metrics, 0, &layer.system);
        layer.system.glyphs = std::move(slot);
        return;
    }
    // The test set's own, when the font set has none that can be read.
    PublicFont standard = make_test_font(kFaces[0].name, kSystemSize, kDisplayFontResolution,
                                         kDisplayFontResolution, false);
    slot = slot_of(make_test_strike(standard, false, true));
    layer.system = Font{};
    fill_font(slot->measure, slot->measure.metrics, 0, &layer.system);
    layer.system.glyphs = std::move(slot);
}

FontLayer& started_layer() {
    if (!font_layer().started) use_test_fonts();
    return font_layer();
}

}  // namespace

FontLayer& font_layer() { return font_state().layer; }

void install_font_set(std::vector<PublicFont> fonts, bool test_set) {
    // Matches are positions plus one, which leaves 0 free to mean a request by face name alone;
    // find_requested subtracts the one again.
    for (size_t i = 0; i < fonts.size(); ++i) fonts[i].metrics.match = static_cast<int32_t>(i + 1);
    FontLayer& layer = font_layer();
    layer.fonts = std::move(fonts);
    layer.test_set = test_set;
    layer.started = true;
    // Comes last, since it reads the fonts and the test_set flag stored above.
    make_system_font(layer);
}

std::shared_ptr<StrikeSlot> slot_of(std::shared_ptr<const Strike> strike) {
    auto slot = std::make_shared<StrikeSlot>();
    // Measured before the next line moves the strike away; the strike must not be null.
    slot->measure = measure_of(*strike);
    slot->strike = std::move(strike);
    // The strike is already here, so font_ink must not load it from the source.
    slot->tried = true;
    return slot;
}

std::shared_ptr<StrikeSlot> variant_strike(PublicFont& font, int variant) {
    // A reference into the font, so filling slot also keeps it for later requests of this variant.
    // A failure leaves it empty, and the next request tries again.
    std::shared_ptr<StrikeSlot>& slot = font.strikes[variant];
    if (slot) return slot;
    if (font.kind == FontKind::Test) {
        slot = slot_of(make_test_strike(font, (variant & kVariantBold) != 0, true));
        return slot;
    }
    StrikeSource source;
    int v = resolve_variant(font, variant, &source.sim);
    if (v < 0) return nullptr;
    source.file = font.files[v];
    source.kind = font.kind;
    source.decipoints = font.metrics.nominal_point_size;
    // The listed widths fit just the plain file with nothing simulated; simulated bold, for one,
    // widens every advance. The slot gets its measure now and its source for font_ink to load from
    // later.
    if (v == 0 && !source.sim.bold && !source.sim.italic && font.plain_widths) {
        slot = std::make_shared<StrikeSlot>();
        slot->measure = listed_measure(font);
        slot->source = std::move(source);
        return slot;
    }
    // A variant the list has not measured: read now, ink and all.
    std::shared_ptr<const Strike> strike = load_host_strike(source);
    if (!strike) return nullptr;
    slot = slot_of(std::move(strike));
    slot->source = std::move(source);
    return slot;
}

const Strike* font_ink(const Font& font) {
    StrikeSlot* slot = font.glyphs.get();
    if (!slot) return nullptr;
    if (!slot->tried) {
        // Set before loading, so a file that fails is not tried again for every glyph. Fonts
        // sharing the slot share the result.
        slot->tried = true;
        slot->strike = load_host_strike(slot->source);
    }
    return slot->strike.get();
}

int64_t host_strikes_read() {
    return font_state().host_strikes_read;
}

bool fonts_start(const FontSources& sources) {
    std::vector<PublicFont> fonts;
    const std::string cache = font_cache_path();
    // On a miss the fonts are measured and the list is written with the paths in read, which
    // include the configuration and font directories it was built from.
    if (!read_font_cache(cache, sources, &fonts)) {
        std::vector<std::string> read;
        find_host_fonts(sources, &fonts, &read);
        write_font_cache(cache, sources, fonts, read);
    }
    if (fonts.empty()) {
        std::fprintf(stderr,
                     "pagrel: no fonts found (xfonts-100dpi, fonts-liberation2); "
                     "using the test fonts\n");
        use_test_fonts();
        return false;
    }
    install_font_set(std::move(fonts), false);
    return true;
}

void fonts_end() {
    // An empty layer is not started, so the next request installs the test fonts. Realised fonts
    // hold their slots themselves, and one whose ink is still unread can load it after this.
    font_layer() = FontLayer{};
    freetype_end();
}

int32_t query_public_fonts(const char* face_name, FontMetrics* out, int32_t max) {
    FontLayer& layer = started_layer();
    int32_t filled = 0;
    for (const PublicFont& font : layer.fonts) {
        if (face_name && std::strcmp(face_name, font.metrics.face_name) != 0) continue;
        // Without a buffer or a positive max the loop just counts; with them it stops once max
        // records are filled.
        if (out && max > 0) {
            if (filled >= max) break;
            out[filled] = font.metrics;
        }
        ++filled;
    }
    return filled;
}

namespace {

// The font a request names, or -1.
int find_requested(const FontLayer& layer, int32_t match, const char* face_name) {
    // A match in range must also agree on the name; it does not fall back to a search by name.
    // Negative and too large ones fail at the next test.
    if (match > 0 && static_cast<size_t>(match) <= layer.fonts.size()) {
        const PublicFont& font = layer.fonts[match - 1];
        return std::strcmp(font.metrics.face_name, face_name) == 0 ? match - 1 : -1;
    }
    if (match != 0) return -1;
    int first_bitmap = -1, first = -1;
    for (size_t i = 0; i < layer.fonts.size(); ++i) {
        const FontMetrics& m = layer.fonts[i].metrics;
        if (std::strcmp(m.face_name, face_name) != 0) continue;
        // The 10 point display font wins wherever it stands in the list, so the other two
        // candidates are just remembered until the loop ends.
        if (is_display_bitmap(m) && m.nominal_point_size == kSystemSize) return static_cast<int>(i);
        if (first_bitmap < 0 && (m.definition_flags & kFontDefOutline) == 0)
            first_bitmap = static_cast<int>(i);
        if (first < 0) first = static_cast<int>(i);
    }
    return first_bitmap >= 0 ? first_bitmap : first;
}

}  // namespace

int32_t create_font(int32_t match, uint16_t selection, const char* face_name, Font** out) {
    // Cleared before the checks, so a null face name also leaves the caller with nullptr.
    if (out) *out = nullptr;
    if (!out || !face_name) return kFontError;
    FontLayer& layer = started_layer();
    int index = find_requested(layer, match, face_name);
    std::shared_ptr<StrikeSlot> slot;
    if (index >= 0 && !layer.fonts[index].substitute)
        slot = variant_strike(layer.fonts[index], variant_of(selection));
    Font* font = new Font;
    // Covers an unknown font, a substitute and an unreadable file alike. The caller gets its own
    // copy of the system font, with that font's name and match, sharing its glyphs.
    if (!slot) {
        *font = layer.system;
        *out = font;
        return kFontDefault;
    }
    fill_font(slot->measure, layer.fonts[index].metrics, selection, font);
    font->glyphs = std::move(slot);
    *out = font;
    return kFontMatched;
}

void destroy_font(Font* font) {
    delete font;
}

const Font* system_font() {
    return &started_layer().system;
}

GlyphView font_glyph(const Font& font, uint8_t code) {
    GlyphView view;
    const Strike* strike = font_ink(font);
    // The empty view has no width or height, so a font whose ink cannot be read shows blanks while
    // its widths still hold.
    if (!strike) return view;
    const Glyph& g = strike->glyphs[code];
    view.left = g.left;
    view.bottom = g.bottom;
    view.width = g.width;
    view.height = g.height;
    // The pointer reaches into the shared strike, so the view must not outlive the font it came
    // from.
    if (g.width && g.height) view.coverage = strike->coverage.data() + g.offset;
    return view;
}

}  // namespace pm
