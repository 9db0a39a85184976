#include "core/message_box.h"

#include "core/main_window.h"
#include "platform/base/text.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/ids.h"

namespace {

// The one message record and its buffer, overwritten by each message. A box reads them only
// while it is initialised, so a box opened over another cannot disturb the one below.
char g_messageBuffer[kMessageBufferSize];
MessageRecord g_message = {0, g_messageBuffer};

struct KindIcon {
    MessageKind kind;
    uint16_t icon;
};
// The out-of-memory message has no picture of its own: it is a failure, so it shows the error
// icon; so does a kind nobody defined.
constexpr KindIcon kKindIcons[] = {
    {MK_ERROR, pm::kSysIconError},
    {MK_WARNING, pm::kSysIconWarning},
    {MK_NOMEMORY, pm::kSysIconError},
};

uint16_t IconForKind(MessageKind kind) {
    for (const KindIcon& k : kKindIcons) {
        if (k.kind == kind) return k.icon;
    }
    return pm::kSysIconError;
}

void InitMessageBox(pm::Hwnd dialog, pm::Param createParam) {
    const auto* record = pm::param_ptr<const MessageRecord>(createParam);
    CentreDialog(dialog);
    pm::set_dialog_item_text(dialog, IDC_MESSAGETEXT, record->text);
    const pm::Icon* icon = pm::system_icon(record->iconNumber);
    pm::send_dialog_item_message(dialog, IDC_MESSAGEICON, pm::StaticMsg::SetIcon,
                                 pm::ptr_param(const_cast<pm::Icon*>(icon)));
}

// The frame the dialogs centre over; the screen while there is none.
pm::Rect CentringArea() {
    if (pm::is_window(g_app.mainFrame)) return pm::window_rect(g_app.mainFrame);
    return pm::Rect{0, 0, pm::system_value(pm::SysValue::ScreenWidth),
                    pm::system_value(pm::SysValue::ScreenHeight)};
}

}  // namespace

void ResetMessageBox() {
    g_messageBuffer[0] = 0;
    g_message = MessageRecord{0, g_messageBuffer};
}

void ShowMessage(pm::Hwnd owner, const char* text, MessageKind kind) {
    size_t length = pm::copy_text(g_messageBuffer, sizeof g_messageBuffer, text ? text : "");
    g_message.iconNumber = IconForKind(kind);
    g_message.text = g_messageBuffer;
    int32_t templateId = length <= kShortMessageMax ? IDD_MESSAGESHORT : IDD_MESSAGELONG;
    pm::run_dialog(pm::kDesktop, owner, MESSAGEDLG, templateId, &g_message);
}

pm::Result MESSAGEDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    return ShowingDialogProc(dialog, msg, p1, p2, InitMessageBox);
}

pm::Result ShowingDialogProc(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2,
                             ShowingInit init) {
    switch (msg) {
    case pm::Msg::InitDialog:
        init(dialog, p2);
        return 0;
    case pm::Msg::Command: {
        uint16_t id = pm::param_low(p1);
        if (id == pm::kDialogOk || id == pm::kDialogCancel) pm::dismiss_dialog(dialog, 1);
        return 0;
    }
    default: return pm::default_dialog_proc(dialog, msg, p1, p2);
    }
}

void CentreDialog(pm::Hwnd dialog) {
    pm::Rect main = CentringArea();
    int16_t mainX = static_cast<int16_t>(main.left);
    int16_t mainY = static_cast<int16_t>(main.bottom);
    int16_t mainWidth = static_cast<int16_t>(main.right - main.left);
    int16_t mainHeight = static_cast<int16_t>(main.top - main.bottom);
    pm::Rect box = pm::window_rect(dialog);
    int16_t w = static_cast<int16_t>(box.right - box.left);
    int16_t h = static_cast<int16_t>(box.top - box.bottom);
    int16_t x = static_cast<int16_t>(mainX + mainWidth / 2 - w / 2);
    int16_t y = static_cast<int16_t>(mainY + mainHeight / 2 - h / 2);
    pm::set_window_pos(dialog, pm::kNoWindow, x, y, 0, 0, pm::kPosMove);
}
