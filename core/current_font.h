// The font catalogue and the current font: which of the 24 fonts (four faces in six sizes) the
// display really has, and the font that both views and the banner measure and draw with. Built
// at start-up; the current font changes afterwards only when a font is applied.
#pragma once
#include <cstdint>

inline constexpr int kFaceCount = 4;
inline constexpr int kSizeCount = 6;
inline constexpr uint16_t kAttrItalic = 0x0001;
inline constexpr uint16_t kAttrBold = 0x0020;

// Match numbers of the usable fonts, face major, size minor; 0 where the display has none.
struct FontCatalog {
    int32_t match[kFaceCount][kSizeCount];
};

// The current font, one instance for the whole program.
struct FontMetricsCache {
    uint16_t face;           // face index of the current font
    uint16_t size;           // size index of the current font
    uint16_t attributes;     // kAttrItalic | kAttrBold
    int32_t fontId;          // logical font id the painters create it under: 0 until the first
                             // successful ApplyFont, then 1
    int16_t aveCharWidth;    // pixels
    int16_t emInc;           // pixels
    int16_t lineHeight;      // maximum baseline extent; rows of both views are this high
    int16_t maxDescender;    // pixels
    int32_t widths[256];     // advance of each character code 0-255
};

extern FontCatalog g_fontCatalog;
extern FontMetricsCache g_fontMetrics;
// No font catalogued, no current font.
void ResetFonts();
