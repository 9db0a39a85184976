/*
 * Holds the main window's handles; resetting only overwrites the record, with no window call.
 */
#include "core/main_window.h"

AppState g_app;

void ResetMainWindow() { g_app = AppState{}; }
