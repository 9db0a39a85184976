// The message box's two templates: the short box (one centred line) and the long box (text
// broken into four lines of room).
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/frame/frame.h"
#include "resources/resources.h"

namespace {

using pm::ControlKind;
constexpr uint32_t kVisible = pm::kStyleVisible;
constexpr uint32_t kGroup = pm::kStyleGroup;
constexpr uint32_t kTabStop = pm::kStyleTabStop;

// The icon shows the program's icon until the box puts the message's icon in.
const pm::DialogItem kShortItems[] = {
    {IDC_MESSAGEICON, ControlKind::StaticIcon, "#1", 65, 45, 21, 22, kVisible},
    {IDC_MESSAGETEXT, ControlKind::StaticText, "", 4, 31, 146, 8,
     kVisible | kGroup | pm::kStaticCentre},
    {pm::kDialogOk, ControlKind::PushButton, "OK", 59, 4, 38, 12,
     kVisible | kGroup | kTabStop | pm::kButtonDefault},
};
const pm::DialogTemplate kShortMessage = {83, 21, 150, 75, pm::kFrameDlgBorder, kShortItems,
                                          sizeof kShortItems / sizeof kShortItems[0]};

const pm::DialogItem kLongItems[] = {
    {IDC_MESSAGEICON, ControlKind::StaticIcon, "#1", 90, 57, 22, 21, kVisible},
    {IDC_MESSAGETEXT, ControlKind::StaticText, "", 5, 20, 195, 32,
     kVisible | kGroup | pm::kStaticLeft | pm::kStaticWordBreak},
    {pm::kDialogOk, ControlKind::PushButton, "OK", 81, 4, 38, 12,
     kVisible | kGroup | kTabStop | pm::kButtonDefault},
};
const pm::DialogTemplate kLongMessage = {83, 21, 200, 80, pm::kFrameDlgBorder, kLongItems,
                                         sizeof kLongItems / sizeof kLongItems[0]};

}  // namespace

void RegisterMessageDialogs() {
    pm::register_dialog(IDD_MESSAGESHORT, &kShortMessage);
    pm::register_dialog(IDD_MESSAGELONG, &kLongMessage);
}
