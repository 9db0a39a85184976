// Strikes: the glyphs of one font at one size, rasterised once and shared by every realised font
// that uses them. Fonts internal.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fonts/metrics.h"

namespace pm {

struct Glyph {
    int16_t left = 0;    // ink's left edge from the pen
    int16_t bottom = 0;  // ink's bottom row from the baseline
    uint16_t width = 0;  // 0: no ink
    uint16_t height = 0;
    uint32_t offset = 0;  // first coverage byte in Strike::coverage
    bool solid = false;   // every coverage byte is 0 or 255 (a bitmap font's) and the glyph is
                          // at most 32 wide: drawn from its rows' bits, without blending
    uint32_t bits = 0;    // first row of bits in Strike::row_bits, when solid
};

struct Strike {
    FontMetrics metrics;       // of the strike as drawn (face name, match filled by the layer)
    int32_t widths[256] = {};  // advance per code page 850 byte
    Glyph glyphs[256];
    std::vector<uint8_t> coverage;  // all glyphs' coverage, rows bottom-up
    std::vector<uint32_t> row_bits; // solid glyphs' rows, bottom-up: bit i set where column i
                                    // is ink
};

// A glyph while a strike is being made.
struct RawGlyph {
    int32_t advance = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;  // width * height, rows bottom-up
    bool in_font = false;           // the font has its own glyph for the character
};

// A strike being made: the source fills metrics (line cell, sizes, resolution, names,
// ave_char_width) and the glyphs; finish_strike does the rest.
struct RawStrike {
    FontMetrics metrics;
    RawGlyph glyphs[256];
};

struct Simulation {
    bool bold = false;    // draw twice one pixel apart; advances one wider
    bool italic = false;  // slant one pixel per four rows
};

// Applies the simulations, replaces the procedural characters by the platform's own, fixes
// em_inc and max_char_inc from the widths, and packs the glyphs. Without rasterise only the
// metrics and widths are made (for enumeration).
std::shared_ptr<Strike> finish_strike(RawStrike& raw, Simulation sim, bool rasterise);

// Whether a byte is one of the characters the platform draws itself.
bool is_procedural(uint8_t code);

}  // namespace pm
