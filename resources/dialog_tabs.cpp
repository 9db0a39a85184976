// The Tab Interval dialog's template.
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/frame/frame.h"
#include "resources/resources.h"

namespace {

using pm::ControlKind;
// Describes a small dialog with one entry field, OK and Cancel, and registers it under IDD_TABS.
constexpr uint32_t kVisible = pm::kStyleVisible;
constexpr uint32_t kGroup = pm::kStyleGroup;
constexpr uint32_t kTabStop = pm::kStyleTabStop;

// The field is only 12 units wide, but kEntryAutoScroll lets longer input scroll. The template
// itself sets no limit on the value, so whoever reads IDC_TABVALUE has to check it.
const pm::DialogItem kTabItems[] = {
    {-1, ControlKind::StaticText, "Tab Interval...", 6, 40, 63, 8,
     kVisible | kGroup | pm::kStaticLeft},
    {IDC_TABVALUE, ControlKind::EntryField, "", 84, 40, 12, 8,
     kVisible | kTabStop | kGroup | pm::kEntryAutoScroll | pm::kEntryMargin},
    {pm::kDialogOk, ControlKind::PushButton, "OK", 20, 4, 38, 12,
     kVisible | kTabStop | kGroup | pm::kButtonDefault},
    {pm::kDialogCancel, ControlKind::PushButton, "Cancel", 70, 4, 38, 12,
     kVisible | kTabStop | kGroup},
};
// The last value is the number of items, taken from the array's size.
const pm::DialogTemplate kTabDialog = {80, 40, 128, 60, pm::kFrameDlgBorder, kTabItems,
                                       sizeof kTabItems / sizeof kTabItems[0]};

}  // namespace

void RegisterTabDialog() { pm::register_dialog(IDD_TABS, &kTabDialog); }
