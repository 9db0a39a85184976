// The main window's commands: Clear, Exit and Resume, and the display commands with their
// check marks and the conversion of the top row between lines and hex rows; and the one place
// that brings the menus, the view and the title up to date when the document changes.
#include "app/settings_dialogs.h"
#include "app/shell.h"
#include "app/wndproc.h"
#include "core/current_font.h"
#include "core/document.h"
#include "core/main_view.h"
#include "core/menu_events.h"
#include "core/settings.h"
#include "document/fileinfo_dialog.h"
#include "document/loader.h"
#include "document/open_dialog.h"
#include "helptext/banner.h"
#include "platform/dialog/dialog.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "search/find_dialog.h"
#include "viewer/font_dialog.h"
#include "viewer/line_offsets.h"
#include "viewer/scroll.h"

namespace {

bool FileOpen() { return g_document.path[0] != 0; }

void Repaint() { pm::invalidate(g_app.mainClient, nullptr, false); }

void ShowMenuEvent(MenuEvent event) { ApplyMenuEvent(g_app.menu, event); }

// The file commands, the display commands' marks as the settings say, no match to repeat.
void ShowLoadedDocument() {
    ShowMenuEvent(LoadMenuEvent(g_options.displayMode));
    SetViewExtentForDisplay(g_mainView, g_fontMetrics, g_document, g_options, true);
    UpdateTitle();
}

// No file commands and nothing to show; the Clear command also brings the view to its top.
void ShowEmptiedDocument(bool fromTop) {
    SetViewExtent(g_mainView, g_fontMetrics, 0, 0, fromTop);
    ShowMenuEvent(MenuEvent::Emptied);
}

void ClearCommand() {
    ClearDocument(g_document);
    ShowEmptiedDocument(true);
    UpdateTitle();
    Repaint();
}

void LineNumbersCommand() {
    bool on = g_options.lineNumbers == 0;
    g_options.lineNumbers = on ? 1 : 0;
    ShowMenuEvent(on ? MenuEvent::LineNumbersOn : MenuEvent::LineNumbersOff);
    if (FileOpen()) Repaint();
}

// The top row as a line: the first line that starts at or after the top hex row's first byte.
void TopRowHexToText() {
    g_mainView.vPos = static_cast<int16_t>(
        LineAtOrAfterOffset(g_document, static_cast<uint16_t>(g_mainView.vPos * 16)));
}

// The top row as a hex row: the one that holds the top line's first byte.
void TopRowTextToHex() {
    g_mainView.vPos = static_cast<int16_t>(
        LineStartOffset(g_document, static_cast<uint16_t>(g_mainView.vPos)) / 16);
}

void ShowDisplayExtent() {
    SetViewExtentForDisplay(g_mainView, g_fontMetrics, g_document, g_options, false);
}

void LeaveHex() {
    g_options.displayMode = DM_ASCII;
    TopRowHexToText();
    ShowDisplayExtent();
}

// From hex display the top row is converted; in text display only the marks change, and 7-bit
// stripping stays as it was.
void AsciiCommand() {
    if (!(g_options.displayMode & DM_HEX)) {
        ShowMenuEvent(MenuEvent::AsciiInText);
        return;
    }
    LeaveHex();
    ShowMenuEvent(MenuEvent::AsciiFromHex);
}

void SevenBitCommand() {
    bool on = (g_options.displayMode & DM_SEVENBIT) == 0;
    g_options.displayMode = static_cast<uint16_t>(on ? g_options.displayMode | DM_SEVENBIT
                                                     : g_options.displayMode & ~DM_SEVENBIT);
    ShowMenuEvent(on ? MenuEvent::SevenBitOn : MenuEvent::SevenBitOff);
    if (FileOpen()) Repaint();
}

void HexCommand() {
    if (g_options.displayMode & DM_HEX) {
        // Back to text; ASCII stays unchecked and 7 Bit disabled until ASCII Display is chosen.
        LeaveHex();
        ShowMenuEvent(MenuEvent::HexLeave);
        return;
    }
    g_options.displayMode = DM_HEX;
    TopRowTextToHex();
    ShowDisplayExtent();
    ShowMenuEvent(MenuEvent::HexEnter);
}

void ExitCommand() { pm::send(g_app.mainClient, pm::Msg::Close); }

}  // namespace

void ShowDocumentChange(DocumentChange change) {
    if (change == DocumentChange::Loaded) ShowLoadedDocument();
    else ShowEmptiedDocument(false);
}

void ExecuteCommand(pm::Hwnd window, uint16_t id) {
    switch (id) {
        case IDM_OPEN: pm::run_dialog(pm::kDesktop, window, OPENDLG, IDD_OPEN, nullptr); break;
        case IDM_CLEAR: ClearCommand(); break;
        case IDM_FILEINFO:
            pm::run_dialog(pm::kDesktop, window, FILEINFODLG, IDD_FILEINFO, nullptr);
            break;
        case IDM_FONT: pm::run_dialog(pm::kDesktop, window, FONTDLG, IDD_FONT, nullptr); break;
        case IDM_TABS: pm::run_dialog(pm::kDesktop, window, TABSETDLG, IDD_TABS, nullptr); break;
        case IDM_SAVE:
            pm::run_dialog(pm::kDesktop, window, OPTIONSAVEDLG, IDD_SAVESETTINGS, nullptr);
            break;
        case IDM_LINENUMBERS: LineNumbersCommand(); break;
        case IDM_ASCII: AsciiCommand(); break;
        case IDM_7BIT: SevenBitCommand(); break;
        case IDM_HEX: HexCommand(); break;
        case IDM_FIND: pm::run_dialog(pm::kDesktop, window, FINDDLG, IDD_FIND, nullptr); break;
        case IDM_NEXT:
        case IDM_REVERSE: RepeatSearch(window, id); break;
        case IDM_ABOUT: ShowAbout(); break;
        case IDM_EXIT: ExitCommand(); break;
        case IDM_RESUME: break;   // the menu closes and the program goes on
        default: break;           // commands whose dialogs come with their own windows
    }
}
