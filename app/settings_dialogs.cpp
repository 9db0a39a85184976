#include "app/settings_dialogs.h"

#include "app/settings_store.h"
#include "app/shell.h"
#include "core/current_font.h"
#include "core/message_box.h"
#include "core/settings.h"
#include "platform/base/text.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/profile/profile.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "viewer/fonts.h"

namespace {

constexpr size_t kTextSize = 80;       // every text these dialogs build or load
constexpr size_t kTabTextSize = 3;     // the entry field's two characters and the NUL
constexpr int32_t kTabTextLimit = 2;

// Appends string id to text, within the buffer.
void AppendString(char (&text)[kTextSize], uint16_t id) {
    char piece[kTextSize];
    pm::load_string(id, piece, sizeof piece);
    pm::append_text(text, piece);
}

// ---- Save Current Settings ------------------------------------------------------------------

void ShowFontGroup(pm::Hwnd dialog) {
    char text[kTextSize];
    // The description's bound leaves room for its NUL within the buffer.
    DescribeFont(text, kTextSize - 1, g_fontMetrics);
    pm::set_dialog_item_text(dialog, IDC_SAVEFONTTEXT, text);
}

void ShowTabGroup(pm::Hwnd dialog) {
    char text[kTextSize] = "";
    AppendString(text, IDS_TABSPACING);
    pm::append_text(text, " (");
    pm::append_number(text, sizeof text, g_options.tabInterval);
    pm::append_text(text, ")");
    pm::set_dialog_item_text(dialog, IDC_SAVETABSTEXT, text);
}

void ShowLineNumberGroup(pm::Hwnd dialog) {
    char text[kTextSize] = "";
    AppendString(text, IDS_LINENUMBERING);
    AppendString(text, g_options.lineNumbers ? IDS_ON : IDS_OFF);
    pm::set_dialog_item_text(dialog, IDC_SAVELINENUMBERSTEXT, text);
}

void ShowDisplayGroup(pm::Hwnd dialog) {
    char text[kTextSize] = "";
    AppendString(text, (g_options.displayMode & DM_HEX) ? IDS_HEXDISPLAY : IDS_ASCIIDISPLAY);
    if (g_options.displayMode & DM_SEVENBIT) AppendString(text, IDS_SEVENBIT);
    pm::set_dialog_item_text(dialog, IDC_SAVEDISPLAYTEXT, text);
}

// Every group starts checked, described from the live settings.
void InitSaveDialog(pm::Hwnd dialog) {
    CentreDialog(dialog);
    ShowFontGroup(dialog);
    pm::check_dialog_button(dialog, IDC_SAVEFONT, true);
    ShowTabGroup(dialog);
    pm::check_dialog_button(dialog, IDC_SAVETABS, true);
    ShowLineNumberGroup(dialog);
    pm::check_dialog_button(dialog, IDC_SAVELINENUMBERS, true);
    ShowDisplayGroup(dialog);
    pm::check_dialog_button(dialog, IDC_SAVEDISPLAY, true);
}

// The stored record with the checked groups taken from the live one; an unchecked group keeps
// what OS2.INI holds.
DisplayOptions RecordToStore(pm::Hwnd dialog) {
    DisplayOptions record = g_savedOptions;
    if (pm::dialog_button_checked(dialog, IDC_SAVEFONT)) {
        record.fontFace = g_options.fontFace;
        record.fontSize = g_options.fontSize;
        record.fontAttributes = g_options.fontAttributes;
    }
    if (pm::dialog_button_checked(dialog, IDC_SAVETABS)) record.tabInterval = g_options.tabInterval;
    if (pm::dialog_button_checked(dialog, IDC_SAVELINENUMBERS))
        record.lineNumbers = g_options.lineNumbers;
    if (pm::dialog_button_checked(dialog, IDC_SAVEDISPLAY))
        record.displayMode = g_options.displayMode;
    for (uint8_t& b : record.reserved) b = 0;
    return record;
}

// A failed write changes nothing on disk and is reported over the dialog, so the user does not
// believe the settings kept; the saved copy holds the new record all the same.
void OnSaveOk(pm::Hwnd dialog) {
    DisplayOptions record = RecordToStore(dialog);
    char app[kTextSize], key[kTextSize];
    pm::load_string(IDS_APPNAME, app, sizeof app);
    pm::load_string(IDS_OPTIONSKEY, key, sizeof key);
    pm::ProfileStatus status = pm::profile_write(app, key, &record, kOptionsSize);
    g_savedOptions = record;
    if (status != pm::ProfileStatus::kWritten) ReportUnsavedSettings(status, dialog);
    pm::dismiss_dialog(dialog, 1);
}

// ---- Tab Interval ---------------------------------------------------------------------------

void InitTabDialog(pm::Hwnd dialog) {
    CentreDialog(dialog);
    pm::send_dialog_item_message(dialog, IDC_TABVALUE, pm::EntryMsg::SetTextLimit, kTabTextLimit);
    char text[kTabTextSize + 1] = "";   // 0 to 255 from a stored record
    pm::append_number(text, sizeof text, g_options.tabInterval);
    pm::set_dialog_item_text(dialog, IDC_TABVALUE, text);
    pm::set_focus(pm::dialog_item(dialog, IDC_TABVALUE));
}

// An empty field does nothing; a value outside 0 to 30 brings the warning over the dialog,
// which stays open with the text as typed. Text without digits reads as 0.
void OnTabOk(pm::Hwnd dialog) {
    char text[kTabTextSize];
    if (pm::query_dialog_item_text(dialog, IDC_TABVALUE, text, sizeof text) == 0) return;
    int32_t value = 0;
    ParseTabInterval(text, &value);
    if (value < 0 || value > kMaxTabInterval) {
        char message[kTextSize];
        pm::load_string(IDS_BADTAB, message, sizeof message);
        ShowMessage(dialog, message, MK_WARNING);
        return;
    }
    g_options.tabInterval = static_cast<uint8_t>(value);
    pm::invalidate(g_app.mainClient, nullptr, false);
    pm::dismiss_dialog(dialog, 1);
}

}  // namespace

bool ParseTabInterval(const char* text, int32_t* value) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int32_t n = 0;
    bool digits = false;
    // Two characters at most reach here from the field; the cap keeps longer texts from
    // overflowing all the same.
    for (; *p >= '0' && *p <= '9'; ++p) {
        digits = true;
        if (n <= 1000) n = n * 10 + (*p - '0');
    }
    *value = negative ? -n : n;
    return digits;
}

pm::Result OPTIONSAVEDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    switch (msg) {
    case pm::Msg::InitDialog:
        InitSaveDialog(dialog);
        return 0;
    case pm::Msg::Command: {
        uint16_t id = pm::param_low(p1);
        if (id == pm::kDialogOk) OnSaveOk(dialog);
        else if (id == pm::kDialogCancel) pm::dismiss_dialog(dialog, 1);
        return 0;
    }
    default: return pm::default_dialog_proc(dialog, msg, p1, p2);
    }
}

pm::Result TABSETDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    switch (msg) {
    case pm::Msg::InitDialog:
        InitTabDialog(dialog);
        return 0;
    case pm::Msg::Command: {
        uint16_t id = pm::param_low(p1);
        if (id == pm::kDialogOk) OnTabOk(dialog);
        else if (id == pm::kDialogCancel) pm::dismiss_dialog(dialog, 1);
        return 0;
    }
    default: return pm::default_dialog_proc(dialog, msg, p1, p2);
    }
}
