// The platform's fonts: the public fonts of the display (enumerated by face name, identified by
// match numbers that stay fixed for the run), realised fonts with their metrics, width tables and
// glyphs, and the system's default font.
//
// The four faces map to host fonts found through fontconfig and read with FreeType:
//   "System Proportional"  Adobe Helvetica Bold (helvB, helvBO)     outline: Liberation Sans Bold
//   "Courier"              Adobe Courier (courR, courB, courO, courBO)  Liberation Mono
//   "Helv"                 Adobe Helvetica (helvR, helvB, helvO, helvBO) Liberation Sans
//   "Tms Rmn"              Adobe Times (timR, timB, timI, timBI)     Liberation Serif
// A face enumerates, in this order: its bitmap strikes designed for the display's resolution
// (8 to 24 points, ascending), its strikes for other resolutions (the 75 dpi set), and one
// outline font (definition flag kFontDefOutline, designed for the display's resolution, nominal
// 12 points). A standard size without a bitmap file at the display's resolution is rendered from
// the outline font into a bitmap strike of that size. Without any host font the layer says so in
// one line on stderr and uses the test font set (test_fonts.h).
//
// The enumeration is measured once and kept between runs in $XDG_CACHE_HOME/pagrel/fonts
// (font_cache.h), with each font's widths; a start finds it there and opens a font file only
// when one of its strikes is first drawn with (or realised in a variant the list has not
// measured). A strike made from its file is kept too (strike_cache.h): the next start that
// draws with it takes it from there, as long as neither the font file nor the program changed.
//
// Code page 850 bytes are drawn as follows, whatever the face:
// - box-drawing characters (179, 180, 185-188, 191-197, 200-206, 217, 218), the shades
//   (176-178), the blocks (219, 220, 223) and the square (254) are drawn by the platform and fill
//   the whole line cell: from the baseline minus the descender up to the line pitch, across the
//   font's advance for that glyph (or for '0' when it lacks it); lines are max(1, (em + 8) / 16)
//   pixels thick (em: the em increment), double lines two such lines with a channel of the same
//   width between them;
// - byte 255, the no-break space, shows nothing and advances by the font's width for it (else
//   a space's); byte 0 shows nothing and advances like a space;
// - bytes the font has no glyph for show the font's default glyph.
// Bold and italic come from the face's real variant files; a missing variant is simulated (bold:
// the glyphs drawn twice one pixel apart, every advance one pixel wider; italic: the glyphs
// slanted one pixel per four rows). The procedural characters are never slanted.
//
// Everything runs on the thread that owns the window system. Used before any start, the layer
// starts itself on the test font set.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/fonts/metrics.h"

namespace pm {

struct StrikeSlot;  // the glyphs of one font at one size, rasterised when first drawn
                    // (fonts internal)

// A realised font: what a presentation space holds under a font id.
struct Font {
    FontMetrics metrics;                 // as realised: the request's face name and match
    int32_t widths[256] = {};            // advance of each code page 850 byte, in pixels
    std::shared_ptr<StrikeSlot> glyphs;  // its glyphs; shared, so a font outlives a switch of
                                         // the font set
};

// The ink of one character: coverage 0-255 (255 = fully the text colour), rows bottom-up.
struct GlyphView {
    int32_t left = 0;    // of the ink, from the pen position
    int32_t bottom = 0;  // of the ink, from the baseline (negative below it)
    int32_t width = 0;   // 0 when the character has no ink
    int32_t height = 0;
    const uint8_t* coverage = nullptr;  // width * height bytes, row 0 is the bottom row
};

// Which host fonts fonts_start may use (tests turn sources off to reach the fallbacks).
struct FontSources {
    bool bitmap_fonts = true;   // the PCF strikes of xfonts-100dpi and xfonts-75dpi
    bool outline_fonts = true;  // Liberation
};

// Starts the font layer on the host's fonts. Returns true when host fonts were found; false
// when it fell back to the test font set (after one line on stderr). Starting again replaces the
// font set; fonts realised before stay usable.
bool fonts_start(const FontSources& sources = {});
// Frees the font layer. Fonts still realised stay valid until destroyed.
void fonts_end();

// The public fonts whose face name is face_name (exactly; nullptr: all of them), in enumeration
// order. With max <= 0 or out == nullptr returns how many there are; otherwise fills up to max
// records and returns how many it filled.
int32_t query_public_fonts(const char* face_name, FontMetrics* out, int32_t max);

// Font request results.
inline constexpr int32_t kFontError = 0;    // bad request, no font made
inline constexpr int32_t kFontDefault = 1;  // the system font was put in place of the request
inline constexpr int32_t kFontMatched = 2;  // the requested font

// Realises a font. match names an enumerated font, whose face name must equal face_name; match 0
// asks by face name alone (the face's 10 point font at the display's resolution, else its first
// bitmap font, else its first font). selection: italic 0x0001, bold 0x0020; other bits are
// ignored. An unknown match or face, a face name that differs from the match's, or a font whose
// files cannot be read gives kFontDefault with the system font (plain) in *out. nullptr
// arguments give kFontError and *out (when out is given) nullptr. Free the font with
// destroy_font.
int32_t create_font(int32_t match, uint16_t selection, const char* face_name, Font** out);
void destroy_font(Font* font);

// The system's default font: System Proportional 10 point at the display's resolution. Owned
// by the layer; valid until the font set changes or fonts_end.
const Font* system_font();

// The glyph of a byte, ready to draw.
GlyphView font_glyph(const Font& font, uint8_t code);

}  // namespace pm
