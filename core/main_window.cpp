/*
 * Defines the shared window state and switches menu item attributes through its menu handle.
 */
#include "core/main_window.h"

#include "platform/frame/frame.h"

AppState g_app;

void ResetMainWindow() { g_app = AppState{}; }

void EnableMenuItem(uint16_t id, bool enabled) {
    // The attribute means disabled, so enabling an item passes 0 under that mask.
    pm::set_menu_item_attr(g_app.menu, id, true, pm::kMenuDisabled, enabled ? 0 : pm::kMenuDisabled);
}

void CheckMenuItem(uint16_t id, bool checked) {
    pm::set_menu_item_attr(g_app.menu, id, true, pm::kMenuChecked, checked ? pm::kMenuChecked : 0);
}
