// The font catalogue and the current font: which of the 24 fonts (four faces in six sizes) the
// display really has, the current font's choice, metrics and width table, and its description.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"
#include "platform/gpi/gpi.h"

inline constexpr int kFaceCount = 4;
inline constexpr int kSizeCount = 6;
inline constexpr uint16_t kAttrItalic = 0x0001;
inline constexpr uint16_t kAttrBold = 0x0020;

extern const char* const kFaceNames[kFaceCount];   // "System Proportional", "Courier", ...
extern const char* const kSizeLabels[kSizeCount];  // " 8", "10", "12", "14", "18", "24"
extern const uint16_t kNominalSizes[kSizeCount];   // decipoints: 80 ... 240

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

void BuildFontCatalog(pm::Ps ps);
// 0 failed, 1 the platform put a default font in its place, 2 matched.
int32_t CreateCatalogFont(pm::Ps ps, const FontCatalog& catalog, int32_t id, uint16_t face,
                          uint16_t size, uint16_t attributes);
// 1 applied (metrics refreshed, main view given its new extent), 0 not applied.
int ApplyFont(pm::Hwnd window, uint16_t face, uint16_t size, uint16_t attributes);
void RefreshFontMetrics(pm::Ps ps);
// Size label, " pt ", face name, " Bold", " Italic"; at most n characters (buffer of n + 1).
void DescribeFont(char* buffer, size_t n);
