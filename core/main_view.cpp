/*
 * Holds the main view's scroll record; resetting zeroes limits and positions without repainting.
 */
#include "core/main_view.h"

ScrollState g_mainView;

void ResetMainView() { g_mainView = ScrollState{}; }
