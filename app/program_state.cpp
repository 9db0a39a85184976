/*
 * Puts the program's global records back to their starting state by running a constant table of
 * reset functions that take no arguments.
 */
#include "app/program_state.h"

#include "app/shell.h"
#include "app/wndproc.h"
#include "core/document.h"
#include "core/current_font.h"
#include "core/main_view.h"
#include "core/main_window.h"
#include "core/message_box.h"
#include "core/settings.h"
#include "document/open_dialog.h"
#include "helptext/banner.h"
#include "helptext/help_window.h"
#include "search/find_dialog.h"
#include "search/search.h"
#include "viewer/font_dialog.h"
#include "viewer/scroll.h"

namespace {

using StateReset = void (*)();

// Floors from the bottom up; a new record adds its reset here.
constexpr StateReset kStateResets[] = {
    ResetDocument,   ResetSettings,    ResetMainWindow, ResetMessageBox,
    ResetOpenDialog, ResetMainView,       ResetFonts,      ResetViewColours,
    ResetFontDialog, ResetSearch,      ResetFindChoices, ResetBanner,
    ResetHelpWindow, ResetAppStrings,
};

}  // namespace

void ResetProgramState() {
    // The calls follow table order, document first and start-up strings last. RunPagrel comes here
    // after the window system has ended, so a reset must not need a window.
    for (StateReset reset : kStateResets) reset();
}
