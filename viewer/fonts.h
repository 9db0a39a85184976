// The font catalogue and the current font: which of the 24 fonts (four faces in six sizes) the
// display really has, the current font's choice, metrics and width table, and its description.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/current_font.h"
#include "core/document.h"
#include "core/main_view.h"
#include "core/settings.h"
#include "platform/base/types.h"
#include "platform/gpi/gpi.h"

extern const char* const kFaceNames[kFaceCount];   // "System Proportional", "Courier", ...
extern const char* const kSizeLabels[kSizeCount];  // " 8", "10", "12", "14", "18", "24"
extern const uint16_t kNominalSizes[kSizeCount];   // decipoints: 80 ... 240

// Fills the catalogue from the fonts the presentation space's device has.
void BuildFontCatalog(pm::Ps ps, FontCatalog& catalog);
// 0 failed, 1 the platform put a default font in its place, 2 matched.
int32_t CreateCatalogFont(pm::Ps ps, const FontCatalog& catalog, int32_t id, uint16_t face,
                          uint16_t size, uint16_t attributes);
// Makes the catalogue's font the current one (its metrics measured through window) and gives
// the main view the extent the document has in it. 1 applied, 0 not applied: the current font
// stays as it was.
int ApplyFont(pm::Hwnd window, uint16_t face, uint16_t size, uint16_t attributes,
              const FontCatalog& catalog, FontMetricsCache& font, ScrollState& view,
              const Document& document, const DisplayOptions& options);
// The metrics and the width table of the font selected in the presentation space.
void RefreshFontMetrics(pm::Ps ps, FontMetricsCache& font);
// Size label, " pt ", face name, " Bold", " Italic"; at most n characters (buffer of n + 1).
void DescribeFont(char* buffer, size_t n, const FontMetricsCache& font);
