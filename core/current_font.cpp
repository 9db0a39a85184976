/*
 * Holds the one font catalogue and current font; resetting zeroes both, widths included.
 */
#include "core/current_font.h"

FontCatalog g_fontCatalog;
FontMetricsCache g_fontMetrics;

void ResetFonts() {
    g_fontCatalog = FontCatalog{};
    g_fontMetrics = FontMetricsCache{};
}
