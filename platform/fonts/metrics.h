// What the font services report about one font: the record of an enumerated public font and of
// the font selected in a presentation space. Sizes are pixels of the display unless noted.
#pragma once
#include <cstdint>

namespace pm {

// The display's font resolution, in dots per inch, across and up.
inline constexpr int32_t kDisplayFontResolution = 100;

// Definition flags.
inline constexpr uint16_t kFontDefOutline = 0x0001;  // a scalable outline font, not a bitmap

struct FontMetrics {
    char family_name[32] = {};        // the typeface family, e.g. "Helvetica"
    char face_name[32] = {};          // the face name the font is asked for by, e.g. "Helv"
    int32_t max_ascender = 0;         // top of the line cell above the baseline
    int32_t max_descender = 0;        // bottom of the line cell below the baseline (positive)
    int32_t lowercase_ascent = 0;     // height of a lower-case x
    int32_t internal_leading = 0;     // room above the em inside the line cell
    int32_t external_leading = 0;     // suggested room between lines outside the cell
    int32_t ave_char_width = 0;       // mean advance of the printable ASCII characters
    int32_t max_char_inc = 0;         // largest advance of any character
    int32_t em_inc = 0;               // advance of 'M'
    int32_t em_height = 0;            // the nominal size in pixels (the font's pixel size)
    int32_t max_baseline_ext = 0;     // line pitch: max_ascender + max_descender
    uint16_t x_device_res = 0;        // horizontal resolution the font is designed for (dpi)
    uint16_t y_device_res = 0;        // vertical resolution the font is designed for (dpi)
    uint16_t nominal_point_size = 0;  // decipoints (tenths of a point)
    uint16_t selection_flags = 0;     // italic 0x0001, bold 0x0020 of a realised font
    uint16_t definition_flags = 0;    // kFontDefOutline
    int32_t match = 0;                // the number that identifies the font for the run
};

}  // namespace pm
