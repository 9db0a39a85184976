// The Save Current Settings dialog's template: a check box for each group of settings, with the
// group's description beside it.
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/frame/frame.h"
#include "resources/resources.h"

namespace {

using pm::ControlKind;
// Lays out four check boxes with separate description texts and registers the dialog under
// IDD_SAVESETTINGS. The descriptions start empty and have their own ids, so they can be set at run
// time.
constexpr uint32_t kVisible = pm::kStyleVisible;
constexpr uint32_t kGroup = pm::kStyleGroup;
constexpr uint32_t kTabStop = pm::kStyleTabStop;
// Includes the group flag, so each check box stands alone and can be ticked independently of the
// others.
constexpr uint32_t kBox = kVisible | kTabStop | kGroup;
constexpr uint32_t kText = kVisible | kGroup | pm::kStaticLeft;

// Rows are 12 units apart, counted from the bottom: boxes at 67, 55, 43 and 31, each text one unit
// lower. A box covers x 16 to 24 and has no caption of its own; its text starts at 30. A new row
// needs both items and more height.
const pm::DialogItem kSaveItems[] = {
    {-1, ControlKind::StaticText, "Save Current Settings in OS2.INI", 2, 83, 203, 8,
     kVisible | kGroup | pm::kStaticCentre},
    {IDC_SAVEFONT, ControlKind::AutoCheckBox, "", 16, 67, 8, 10, kBox},
    {IDC_SAVEFONTTEXT, ControlKind::StaticText, "", 30, 66, 170, 10, kText},
    {IDC_SAVETABS, ControlKind::AutoCheckBox, "", 16, 55, 8, 10, kBox},
    {IDC_SAVETABSTEXT, ControlKind::StaticText, "", 30, 54, 170, 10, kText},
    {IDC_SAVELINENUMBERS, ControlKind::AutoCheckBox, "", 16, 43, 8, 10, kBox},
    {IDC_SAVELINENUMBERSTEXT, ControlKind::StaticText, "", 30, 42, 170, 10, kText},
    {IDC_SAVEDISPLAY, ControlKind::AutoCheckBox, "", 16, 31, 8, 10, kBox},
    {IDC_SAVEDISPLAYTEXT, ControlKind::StaticText, "", 30, 30, 170, 10, kText},
    {pm::kDialogOk, ControlKind::PushButton, "OK", 49, 11, 38, 12, kBox | pm::kButtonDefault},
    {pm::kDialogCancel, ControlKind::PushButton, "Cancel", 117, 11, 38, 12,
     kBox | pm::kButtonDefault},
};
const pm::DialogTemplate kSaveDialog = {83, 28, 205, 93, pm::kFrameDlgBorder, kSaveItems,
                                        sizeof kSaveItems / sizeof kSaveItems[0]};

}  // namespace

void RegisterSaveSettingsDialog() { pm::register_dialog(IDD_SAVESETTINGS, &kSaveDialog); }
