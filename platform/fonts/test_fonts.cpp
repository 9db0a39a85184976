/*
 * Builds fonts whose measurements follow from point size and face index alone, and installs them
 * as the layer's font set. A font is measured by making its strike without ink, through the same
 * finish_strike that makes the drawn one, so enumerated metrics and drawn glyphs agree. The
 * standard set and a caller's own list differ only in which fonts they build before installing.
 */
#include "platform/fonts/test_fonts.h"

#include <algorithm>
#include <cstring>

#include "platform/base/text.h"
#include "platform/fonts/layer.h"

namespace pm {
namespace {

constexpr uint16_t kStandardSizes[] = {80, 100, 120, 140, 180, 240};

bool is_narrow(int c) {
    // strchr also finds the terminating null, so without the first test byte 0 would count as
    // narrow.
    return c != 0 && std::strchr(".,:;!'il|", c) != nullptr;
}
bool is_wide(int c) {
    return c == 'M' || c == 'W' || c == 'm' || c == 'w';
}
bool is_blank(int c) {
    return c == 0 || c == ' ' || c == 255;
}

// For p 10 and f 2, a space is 7 wide, ':' 5, 'M' 12 and 'a' 10. The floor of 1 matters only for
// tiny sizes, such as p 2 with f 0.
int32_t test_width(int c, int32_t p, int32_t f) {
    if (is_blank(c)) return p / 2 + f;
    if (is_narrow(c)) return p / 4 + 1 + f;
    if (is_wide(c)) return p + f;
    return std::max(1, p - 2 + f);
}

void fill_metrics(const PublicFont& font, int32_t p, FontMetrics* m) {
    const int32_t line = 2 * p;
    m->max_baseline_ext = line;
    // For p 10 this gives descender 4, ascender 16, em height 15 and internal leading 5. The clamp
    // holds the descender at 0 when p is below 2.
    m->max_descender = std::max(0, p / 2 - 1);
    m->max_ascender = line - m->max_descender;
    m->em_height = 3 * p / 2;
    m->internal_leading = line - m->em_height;
    m->external_leading = 0;
    m->lowercase_ascent = p / 2;
    m->ave_char_width = std::max(1, p - 2 + font.face);
}

}  // namespace

PublicFont make_test_font(const char* face_name, uint16_t decipoints, uint16_t x_res,
                          uint16_t y_res, bool outline) {
    PublicFont font;
    font.kind = FontKind::Test;
    font.face = std::max(0, face_index(face_name));
    copy_text(font.metrics.face_name, face_name);
    copy_text(font.metrics.family_name, face_name);
    font.metrics.nominal_point_size = decipoints;
    font.metrics.x_device_res = x_res;
    font.metrics.y_device_res = y_res;
    font.metrics.definition_flags = outline ? kFontDefOutline : 0;
    // The names, size, resolution and flags must be set by now: the strike starts from a copy of
    // these metrics, and its completed record then replaces them.
    auto strike = make_test_strike(font, false, false);
    font.metrics = strike->metrics;
    return font;
}

std::shared_ptr<Strike> make_test_strike(const PublicFont& font, bool bold, bool rasterise) {
    const int32_t p = font.metrics.nominal_point_size / 10;
    RawStrike raw;
    raw.metrics = font.metrics;
    fill_metrics(font, p, &raw.metrics);
    for (int c = 0; c < 256; ++c) {
        RawGlyph& g = raw.glyphs[c];
        g.advance = test_width(c, p, font.face);
        if (!rasterise || is_blank(c)) continue;
        g.left = 1;
        g.bottom = 0;
        // One column is left free on each side: an advance of 8 gives a box 6 wide. Bold adds one
        // to both box and advance, so the margins stay. An advance of 2 or less leaves no ink.
        g.width = std::max(0, g.advance - 2);
        g.height = std::max(0, p);
        g.coverage.assign(static_cast<size_t>(g.width) * g.height, 255);
    }
    Simulation sim;
    sim.bold = bold;
    return finish_strike(raw, sim, rasterise);
}

void make_standard_test_fonts(std::vector<PublicFont>* fonts) {
    // Faces outside, sizes inside, so a font's match number is 6 * face + size index + 1: face 2
    // at 12 points is 15.
    for (const FaceInfo& face : kFaces)
        for (uint16_t size : kStandardSizes)
            fonts->push_back(make_test_font(face.name, size, kDisplayFontResolution,
                                            kDisplayFontResolution, false));
}

void use_test_fonts() {
    std::vector<PublicFont> fonts;
    make_standard_test_fonts(&fonts);
    install_font_set(std::move(fonts), true);
}

void set_test_font_list(const TestFontEntry* entries, int32_t count) {
    std::vector<PublicFont> fonts;
    // Null entries or a count of zero or less installs an empty list.
    for (int32_t i = 0; entries && i < count; ++i) {
        const TestFontEntry& s = entries[i];
        PublicFont font = make_test_font(s.face_name ? s.face_name : "", s.nominal_point_size,
                                         s.x_res, s.y_res, s.outline);
        font.substitute = s.substitute;
        fonts.push_back(std::move(font));
    }
    install_font_set(std::move(fonts), true);
}

bool using_test_fonts() {
    FontLayer& layer = font_layer();
    return layer.started && layer.test_set;
}

}  // namespace pm
