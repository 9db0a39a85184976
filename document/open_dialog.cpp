// The Open File dialog's procedure: what the three lists do when an item is chosen or entered,
// and Open and Cancel.
#include "document/open_dialog.h"

#include <cstring>

#include "core/document.h"
#include "core/main_window.h"
#include "core/message_box.h"
#include "core/message_text.h"
#include "core/settings.h"
#include "document/loader.h"
#include "document/resolve.h"
#include "platform/base/text.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/kernel/kernel.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/ids.h"

OpenDialogState g_openDialog;

void ResetOpenDialog() { g_openDialog = OpenDialogState{}; }

namespace {

// A list item's text is taken with this limit.
constexpr size_t kItemTextLimit = 144;
constexpr size_t kMessageSize = 80;
// The longest path the document keeps.
constexpr size_t kLoadPathMax = sizeof(Document::path) - 1;

OpenDialogState& State() { return g_openDialog; }

pm::Hwnd List(pm::Hwnd dialog, int32_t id) { return pm::dialog_item(dialog, id); }

void Deselect(pm::Hwnd list, int32_t index) {
    if (index >= 0) pm::send(list, pm::ListMsg::SelectItem, index, 0);
}

void ShowPatternAndFocus(pm::Hwnd dialog) {
    pm::set_dialog_item_text(dialog, IDC_OPENNAME, State().pattern);
    pm::set_focus(pm::dialog_item(dialog, IDC_OPENNAME));
}

// Lists the place the path buffer names, its drive selected, whatever the directory did.
void Refresh(pm::Hwnd dialog) {
    OpenDialogState& s = State();
    FillDriveAndDirectoryLists(s.directoryListed, dialog, s.pathBuffer, sizeof s.pathBuffer,
                               s.driveIndex, s.directoryIndex, true);
    FillFileList(s.directoryListed, dialog, s.fileIndex, s.pattern);
}

// The message for a name that resolved to nothing to load: the text as far as it fits.
void ShowNothingToOpen(pm::Hwnd dialog, const char* text) {
    char message[kMessageSize];
    pm::load_string(IDS_CANNOTOPEN, message, sizeof message);
    pm::append_text(message, sizeof message, text);
    ShowMessage(dialog, message, MK_ERROR);
}

// Loads the resolved path. A path longer than the document keeps is refused rather than cut,
// so that the title and the file's statistics name the file that was read.
int LoadResolved(pm::Hwnd dialog) {
    const char* path = State().pathBuffer;
    if (std::strlen(path) > kLoadPathMax) {
        char message[kMessageSize];
        ComposeMessage(message, sizeof message, IDS_CANNOTOPEN, path);
        ShowMessage(dialog, message, MK_ERROR);
        return 0;
    }
    LoadStatus status = LoadFile(dialog, g_app.mainClient, g_document, g_options, path);
    return status == LoadStatus::Loaded ? 1 : 0;
}

// ---- initialisation -------------------------------------------------------------------------

// While the dialog is up, a name from its lists opens what it stood for when it was listed.
void InitOpenDialog(pm::Hwnd dialog) {
    OpenDialogState& s = State();
    CentreDialog(dialog);
    pm::keep_listed_names(true);
    s.driveIndex = -1;
    s.directoryIndex = -1;
    if (FillDriveAndDirectoryLists(s.directoryListed, dialog, s.pathBuffer, sizeof s.pathBuffer,
                                   -1, -1, true))
        FillFileList(s.directoryListed, dialog, s.fileIndex, s.pattern);
    pm::send_dialog_item_message(dialog, IDC_OPENNAME, pm::EntryMsg::SetTextLimit,
                                 kOpenEntryLimit);
    pm::set_dialog_item_text(dialog, IDC_OPENNAME, s.pattern);
}

// ---- the lists ------------------------------------------------------------------------------

void ChooseDrive(int32_t index) {
    OpenDialogState& s = State();
    if (index == s.driveIndex) return;
    s.fileIndex = -1;
    s.directoryIndex = -1;
    s.driveIndex = index;
}

void ChooseDirectory(int32_t index) {
    OpenDialogState& s = State();
    if (index == s.directoryIndex) return;
    s.fileIndex = -1;
    s.directoryIndex = index;
}

void EnterDrive(pm::Hwnd dialog, int32_t index) {
    OpenDialogState& s = State();
    ChooseDrive(index);
    if (FillDriveAndDirectoryLists(s.directoryListed, dialog, s.workText, sizeof s.workText,
                                   s.driveIndex, s.directoryIndex, true))
        FillFileList(s.directoryListed, dialog, s.fileIndex, s.pattern);
    ShowPatternAndFocus(dialog);
}

void EnterDirectory(pm::Hwnd dialog, int32_t index) {
    OpenDialogState& s = State();
    ChooseDirectory(index);
    pm::change_directory(s.workText);
    if (FillDriveAndDirectoryLists(s.directoryListed, dialog, s.workText, sizeof s.workText,
                                   s.driveIndex, s.directoryIndex, false)) {
        FillFileList(s.directoryListed, dialog, s.fileIndex, s.pattern);
    } else {
        pm::Hwnd list = List(dialog, IDC_OPENDIRS);
        Deselect(list, pm::list_selection(list));
        pm::change_directory(s.pathBuffer);
    }
    ShowPatternAndFocus(dialog);
}

void ChooseFile(pm::Hwnd dialog, int32_t index) {
    OpenDialogState& s = State();
    if (index == s.fileIndex) return;
    s.fileIndex = index;
    pm::set_dialog_item_text(dialog, IDC_OPENNAME, s.workText);
}

void EnterFile(pm::Hwnd dialog, int32_t index) {
    OpenDialogState& s = State();
    s.fileIndex = index;
    if (ResolvePath(dialog, s.pathBuffer, sizeof s.pathBuffer, s.workText) != kResolvePath) return;
    if (LoadResolved(dialog) == 1) pm::dismiss_dialog(dialog, 1);
}

// Every notification of a list first takes the selected item's text. An Enter with nothing
// selected has nothing to act on and is ignored.
void ListNotification(pm::Hwnd dialog, int32_t id, uint16_t code) {
    pm::Hwnd list = List(dialog, id);
    int32_t selected = pm::list_selection(list);
    if (selected >= 0) pm::list_item_text(list, selected, State().workText, kItemTextLimit);
    if (code == pm::kListKillFocus) {
        Deselect(list, selected);
        return;
    }
    if (selected < 0 || (code != pm::kListSelect && code != pm::kListEnter)) return;
    bool enter = code == pm::kListEnter;
    switch (id) {
    case IDC_OPENDRIVES: enter ? EnterDrive(dialog, selected) : ChooseDrive(selected); break;
    case IDC_OPENDIRS: enter ? EnterDirectory(dialog, selected) : ChooseDirectory(selected); break;
    default: enter ? EnterFile(dialog, selected) : ChooseFile(dialog, selected); break;
    }
}

// ---- Open and Cancel ------------------------------------------------------------------------

// A pending drive or directory choice is carried out with the new pattern, and then forgotten.
void ApplyPattern(pm::Hwnd dialog) {
    OpenDialogState& s = State();
    if (s.driveIndex == -1 && s.directoryIndex == -1) {
        Refresh(dialog);
    } else if (s.driveIndex != -1) {
        s.fileIndex = -1;
        s.directoryIndex = -1;
        pm::Hwnd drives = List(dialog, IDC_OPENDRIVES);
        pm::list_item_text(drives, s.driveIndex, s.workText, kItemTextLimit);
        FillDriveAndDirectoryLists(s.directoryListed, dialog, s.workText, sizeof s.workText,
                                   s.driveIndex, -1, true);
        FillFileList(s.directoryListed, dialog, -1, s.pattern);
        Deselect(drives, s.driveIndex);
        s.driveIndex = -1;
    } else {
        s.fileIndex = -1;
        pm::Hwnd dirs = List(dialog, IDC_OPENDIRS);
        pm::list_item_text(dirs, s.directoryIndex, s.workText, kItemTextLimit);
        pm::change_directory(s.workText);
        if (FillDriveAndDirectoryLists(s.directoryListed, dialog, s.workText, sizeof s.workText,
                                       s.driveIndex, s.directoryIndex, false))
            FillFileList(s.directoryListed, dialog, s.fileIndex, s.pattern);
        else
            pm::change_directory(s.pathBuffer);
        Deselect(dirs, s.directoryIndex);
        s.directoryIndex = -1;
    }
}

// The file the opened name names is remembered in the list: its exact name first, else the
// name without regard to case (host names keep their case, resolved names are upper-cased).
void RememberOpenedFile(pm::Hwnd dialog, const char* name) {
    pm::Hwnd files = List(dialog, IDC_OPENFILES);
    pm::Result found = pm::send(files, pm::ListMsg::SearchString, pm::make_param(0, 0),
                                pm::ptr_param(name));
    if (found == pm::kListNone)
        found = pm::send(files, pm::ListMsg::SearchString,
                         pm::make_param(pm::kListSearchIgnoreCase, 0), pm::ptr_param(name));
    if (found != pm::kListNone) State().fileIndex = static_cast<int32_t>(found);
}

// Status 2: a pattern lists anew, a name is loaded. True when the dialog has ended.
bool OpenResolved(pm::Hwnd dialog) {
    OpenDialogState& s = State();
    const char* slash = std::strrchr(s.pathBuffer, '\\');
    const char* name = slash ? slash + 1 : s.pathBuffer;
    if (std::strpbrk(name, "*?")) {
        pm::copy_text(s.pattern, name);
        ApplyPattern(dialog);
        return false;
    }
    if (LoadResolved(dialog) != 1) return false;
    RememberOpenedFile(dialog, name);
    pm::dismiss_dialog(dialog, 1);
    return true;
}

void OpenCommand(pm::Hwnd dialog) {
    OpenDialogState& s = State();
    pm::query_dialog_item_text(dialog, IDC_OPENNAME, s.workText, kOpenTypedMax + 1);
    bool ended = false;
    switch (ResolvePath(dialog, s.pathBuffer, sizeof s.pathBuffer, s.workText)) {
    case kResolveFailed: Refresh(dialog); break;
    case kResolveNothing:
        s.fileIndex = -1;
        ShowNothingToOpen(dialog, s.workText);
        Refresh(dialog);
        break;
    default: ended = OpenResolved(dialog); break;
    }
    if (!ended) pm::set_focus(pm::dialog_item(dialog, IDC_OPENNAME));
}

void CancelCommand(pm::Hwnd dialog) {
    OpenDialogState& s = State();
    pm::dismiss_dialog(dialog, 1);
    s.driveIndex = -1;
    s.directoryIndex = -1;
    s.fileIndex = -1;
}

bool IsList(int32_t id) {
    return id == IDC_OPENDRIVES || id == IDC_OPENDIRS || id == IDC_OPENFILES;
}

}  // namespace

pm::Result OPENDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    switch (msg) {
    case pm::Msg::InitDialog: InitOpenDialog(dialog); return 0;
    case pm::Msg::Destroy:
        pm::keep_listed_names(false);
        return pm::default_dialog_proc(dialog, msg, p1, p2);
    case pm::Msg::Control:
        if (IsList(pm::param_low(p1)))
            ListNotification(dialog, pm::param_low(p1), pm::param_high(p1));
        return pm::default_dialog_proc(dialog, msg, p1, p2);
    case pm::Msg::Command:
        if (pm::param_low(p1) == pm::kDialogOk) OpenCommand(dialog);
        else if (pm::param_low(p1) == pm::kDialogCancel) CancelCommand(dialog);
        return 0;
    default: return pm::default_dialog_proc(dialog, msg, p1, p2);
    }
}
