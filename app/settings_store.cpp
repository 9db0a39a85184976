/*
 * Loads the settings record, leaving the live and saved copies equal.
 */
#include "app/settings_store.h"

#include <cstring>

#include "core/settings.h"
#include "platform/profile/profile.h"

void ReadSettingsRecord(const char* app, const char* key) {
    uint32_t size = kOptionsSize;
    if (pm::profile_read(app, key, &g_savedOptions, &size) && size == kOptionsSize) {
        g_options = g_savedOptions;
        return;
    }
    // A read of the wrong size may have changed g_savedOptions, so it is overwritten below.
    SetDefaultOptions(&g_options);
    pm::profile_write(app, key, &g_options, kOptionsSize);
    g_savedOptions = g_options;
}
