/*
 * Keeps the live and saved display records, which start zeroed, and supplies the default values.
 */
#include "core/settings.h"

#include <cstring>

DisplayOptions g_options = {};
DisplayOptions g_savedOptions = {};

void ResetSettings() {
    g_options = DisplayOptions{};
    g_savedOptions = DisplayOptions{};
}

void SetDefaultOptions(DisplayOptions& options) {
    // Also clears the reserved bytes, which no assignment below touches.
    std::memset(&options, 0, sizeof options);
    options.tabInterval = 8;
    options.lineNumbers = 0;
    options.displayMode = DM_ASCII;
    options.fontFace = 0;
    options.fontSize = 2;
    options.fontAttributes = 0;
}
