// The deterministic test font set: every face and size present, with metrics and widths a test
// can compute, and glyphs that are plain boxes.
//
// The standard set enumerates 24 bitmap fonts designed for 100 x 100 dpi, face-major in the
// order "System Proportional", "Courier", "Helv", "Tms Rmn", sizes 8, 10, 12, 14, 18, 24 points
// ascending; match numbers 1 to 24 in that order (System Proportional 10 point is match 2). The
// system font is System Proportional 10 point.
//
// For a font of point size P (its nominal size in decipoints / 10, dropping the fraction), face
// index f (System Proportional 0, Courier 1, Helv 2, Tms Rmn 3; any other name 0) and b = 1 when
// bold, else 0:
//   max_baseline_ext (line height) L = 2P          max_descender D = P/2 - 1
//   max_ascender = L - D                            em_height = 3P/2
//   internal_leading = L - em_height                external_leading = 0
//   lowercase_ascent = P/2
//   ave_char_width = P - 2 + f + b                  em_inc = max_char_inc = P + f + b
//   widths:  byte 0, space (32) and byte 255          P/2 + f + b
//            . , : ; ! ' i l |                       P/4 + 1 + f + b
//            M W m w                                 P + f + b
//            every other byte                        P - 2 + f + b
// (divisions drop the fraction). System Proportional 10 point: L 20, D 4, average 8, em 10,
// space 5, ':' 3.
// Glyphs: bytes 0, 32 and 255 have no ink; the procedural characters (fonts.h) are drawn as for
// every face; every other byte is a filled box from the baseline up P rows, inset one column
// from each side of its advance (columns 1 to width - 2 from the pen). Bold fonts are the same
// boxes with the widths above; italic fonts are not slanted.
#pragma once
#include <cstdint>

namespace pm {

// One font of a custom enumeration list.
struct TestFontEntry {
    const char* face_name = "";         // copied; any name
    uint16_t nominal_point_size = 100;  // decipoints
    uint16_t x_res = 100;               // design resolution
    uint16_t y_res = 100;
    bool outline = false;     // enumerated with kFontDefOutline
    bool substitute = false;  // creating it gives kFontDefault, the system font in its place
};

// Switches the whole font layer to the standard test set (starting it if needed).
void use_test_fonts();
// Switches to the test set with this enumeration list instead of the standard one: match numbers
// 1 to count in list order. The system font stays the standard one (not in the list).
void set_test_font_list(const TestFontEntry* entries, int32_t count);
// Whether the layer runs on the test set.
bool using_test_fonts();

}  // namespace pm
