// The Find dialog: the phrase, the direction and whether case matters, remembered for the run;
// and the Next and Reverse commands that repeat the search.
#include "search/find_dialog.h"

#include "core/current_font.h"
#include "core/document.h"
#include "core/main_view.h"
#include "core/main_window.h"
#include "core/menu_events.h"
#include "core/message_box.h"
#include "core/message_text.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "search/search.h"
#include "viewer/scroll.h"

// Forward and Match until the user confirms others.
constexpr FindChoices kFirstFindChoices = {"", 1, 1};

FindChoices g_findChoices = kFirstFindChoices;

void ResetFindChoices() { g_findChoices = kFirstFindChoices; }

SearchState g_search;

void ResetSearch() { g_search = SearchState{}; }

namespace {

constexpr size_t kCannotFindSize = 80;
constexpr size_t kNoMoreSize = 256;

VisibleLines MainViewLines() {
    return {FirstVisibleLine(g_mainView, g_document, g_options),
            LastVisibleLine(g_mainView, g_fontMetrics, g_document, g_options)};
}

// A match found is shown in the middle of the main view.
int ShowFound(int32_t position) {
    if (position == kNoPosition) return 0;
    int16_t row = RowHolding(g_document, g_options, static_cast<uint16_t>(position));
    CentreRow(g_mainView, g_fontMetrics, row);
    return 1;
}

void InitFindDialog(pm::Hwnd dialog) {
    CentreDialog(dialog);
    pm::check_dialog_button(dialog, g_findChoices.direction == 1 ? IDC_FORWARD : IDC_BACKWARD, true);
    pm::check_dialog_button(dialog, g_findChoices.caseChoice == 1 ? IDC_MATCHCASE : IDC_IGNORECASE,
                            true);
    pm::send_dialog_item_message(dialog, IDC_FINDTEXT, pm::EntryMsg::SetTextLimit, kFindTextLimit);
    pm::set_dialog_item_text(dialog, IDC_FINDTEXT, g_findChoices.text);
}

// The entries are remembered before the search, whatever it finds. The busy pointer goes
// before any message, so that the box waits for the user under the normal pointer.
void FindCommand(pm::Hwnd dialog) {
    pm::query_dialog_item_text(dialog, IDC_FINDTEXT, g_findChoices.text, sizeof g_findChoices.text);
    g_findChoices.direction = pm::dialog_button_checked(dialog, IDC_FORWARD) ? 1 : 0;
    g_findChoices.caseChoice = pm::dialog_button_checked(dialog, IDC_MATCHCASE) ? 1 : 0;
    pm::set_pointer(pm::Pointer::Wait);
    int found = FindInMainView(g_findChoices.text, g_findChoices.direction, g_findChoices.caseChoice);
    pm::set_pointer(pm::Pointer::Arrow);
    if (!found) {
        char message[kCannotFindSize];
        ComposeMessage(message, sizeof message, IDS_CANNOTFIND, g_findChoices.text);
        ShowMessage(dialog, message, MK_WARNING);
        return;   // the dialog stays open with the user's entries
    }
    ApplyMenuEvent(g_app.menu, MenuEvent::SearchFound);
    pm::dismiss_dialog(dialog, 1);
}

}  // namespace

int FindInMainView(const char* text, uint16_t direction, uint16_t caseFlag) {
    return ShowFound(StartSearch(g_search, g_document, MainViewLines(), text, direction, caseFlag));
}

int SearchMainView(uint16_t command, uint16_t startMode) {
    return ShowFound(RunSearch(g_search, g_document, MainViewLines(), command, startMode));
}

pm::Result FINDDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    switch (msg) {
    case pm::Msg::InitDialog:
        InitFindDialog(dialog);
        return 0;
    case pm::Msg::Command:
        switch (pm::param_low(p1)) {
        case pm::kDialogOk: FindCommand(dialog); break;
        case pm::kDialogCancel: pm::dismiss_dialog(dialog, 1); break;
        default: break;
        }
        return 0;
    default: return pm::default_dialog_proc(dialog, msg, p1, p2);
    }
}

void RepeatSearch(pm::Hwnd window, uint16_t command) {
    if (g_document.matchPosition == nullptr) return;
    pm::set_pointer(pm::Pointer::Wait);
    int found = SearchMainView(command, kStartFromMatch);
    pm::set_pointer(pm::Pointer::Arrow);
    if (found) return;
    char message[kNoMoreSize];
    pm::load_string(IDS_NOMORE, message, sizeof message);
    ShowMessage(window, message, MK_WARNING);
}
