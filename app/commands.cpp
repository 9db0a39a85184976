// The main window's commands: Clear, Exit and Resume, and the display commands with their
// check marks and the conversion of the top row between lines and hex rows; and the one place
// that brings the menus, the view and the title up to date when the document changes.
#include "app/settings_dialogs.h"
#include "app/shell.h"
#include "app/wndproc.h"
#include "core/current_font.h"
#include "core/document.h"
#include "core/main_view.h"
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

// The commands that need a file.
constexpr uint16_t kFileCommands[] = {IDM_CLEAR, IDM_FILEINFO, IDM_FIND, IDM_NEXT, IDM_REVERSE};

bool FileOpen() { return g_document.path[0] != 0; }

void Repaint() { pm::invalidate(g_app.mainClient, nullptr, false); }

// The file commands, the display commands' marks as the settings say, no match to repeat.
void SetMenusAfterLoad() {
    EnableMenuItem(IDM_CLEAR, true);
    EnableMenuItem(IDM_FILEINFO, true);
    EnableMenuItem(IDM_FIND, true);
    EnableMenuItem(IDM_NEXT, false);
    EnableMenuItem(IDM_REVERSE, false);
    if (g_options.displayMode & DM_ASCII) {
        EnableMenuItem(IDM_ASCII, true);
        CheckMenuItem(IDM_ASCII, true);
        CheckMenuItem(IDM_HEX, false);
        EnableMenuItem(IDM_7BIT, true);
        if (g_options.displayMode & DM_SEVENBIT) CheckMenuItem(IDM_7BIT, true);
    } else {
        CheckMenuItem(IDM_ASCII, false);
        EnableMenuItem(IDM_HEX, true);
        CheckMenuItem(IDM_HEX, true);
        EnableMenuItem(IDM_7BIT, false);
        CheckMenuItem(IDM_7BIT, false);
    }
}

void ShowLoadedDocument() {
    SetMenusAfterLoad();
    SetViewExtentForDisplay(g_mainView, g_fontMetrics, g_document, g_options, true);
    UpdateTitle();
}

void ShowEmptiedDocument() {
    SetViewExtent(g_mainView, g_fontMetrics, 0, 0, false);
    DisableFileCommands();
}

void ClearCommand() {
    ShowDocumentChange(ClearDocument(g_document));
    SetViewExtent(g_mainView, g_fontMetrics, 0, 0, true);
    UpdateTitle();
    Repaint();
}

void LineNumbersCommand() {
    bool on = g_options.lineNumbers == 0;
    g_options.lineNumbers = on ? 1 : 0;
    CheckMenuItem(IDM_LINENUMBERS, on);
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

void AsciiCommand() {
    if (g_options.displayMode & DM_HEX) {
        g_options.displayMode = DM_ASCII;
        CheckMenuItem(IDM_HEX, false);
        TopRowHexToText();
        ShowDisplayExtent();
    }
    CheckMenuItem(IDM_ASCII, true);
    EnableMenuItem(IDM_7BIT, true);
}

void SevenBitCommand() {
    bool on = (g_options.displayMode & DM_SEVENBIT) == 0;
    g_options.displayMode = static_cast<uint16_t>(on ? g_options.displayMode | DM_SEVENBIT
                                                     : g_options.displayMode & ~DM_SEVENBIT);
    EnableMenuItem(IDM_HEX, !on);
    CheckMenuItem(IDM_7BIT, on);
    if (FileOpen()) Repaint();
}

void HexCommand() {
    if (g_options.displayMode & DM_HEX) {
        // Back to text; ASCII stays unchecked and 7 Bit disabled until ASCII Display is chosen.
        LeaveHex();
        CheckMenuItem(IDM_HEX, false);
        return;
    }
    g_options.displayMode = DM_HEX;
    TopRowTextToHex();
    ShowDisplayExtent();
    CheckMenuItem(IDM_HEX, true);
    CheckMenuItem(IDM_ASCII, false);
    EnableMenuItem(IDM_7BIT, false);
}

void ExitCommand() { pm::send(g_app.mainClient, pm::Msg::Close); }

}  // namespace

void DisableFileCommands() {
    for (uint16_t id : kFileCommands) EnableMenuItem(id, false);
}

void ShowDocumentChange(DocumentChange change) {
    if (change == DocumentChange::Loaded) ShowLoadedDocument();
    else ShowEmptiedDocument();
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
