// The Find dialog's template: the phrase, the direction and whether case matters.
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/frame/frame.h"
#include "resources/resources.h"

namespace {

using pm::ControlKind;
// Describes the search dialog as a static table of controls and registers it under IDD_FIND. Two
// pairs of radio buttons hold the direction and the case choice, and the group flags keep the
// pairs apart.
constexpr uint32_t kVisible = pm::kStyleVisible;
// Marks the first control of a group. Forward has it and Backward does not, so the two form one
// group; the next label has it again and ends that group.
constexpr uint32_t kGroup = pm::kStyleGroup;
// In each radio pair only the first button carries this.
constexpr uint32_t kTabStop = pm::kStyleTabStop;
constexpr uint32_t kLabel = kVisible | kGroup | pm::kStaticLeft;

// No control asks for the focus: the entry field, the first tab stop, gets it.
const pm::DialogItem kFindItems[] = {
    {-1, ControlKind::StaticText, "Search for...", 6, 70, 55, 8, kLabel},
    {IDC_FINDTEXT, ControlKind::EntryField, "", 62, 70, 131, 8,
     kVisible | kTabStop | pm::kEntryAutoScroll | pm::kEntryMargin},
    {-1, ControlKind::StaticText, "Direction", 7, 49, 39, 8, kLabel},
    {IDC_FORWARD, ControlKind::AutoRadioButton, "Forward", 90, 47, 54, 12,
     kVisible | kGroup | kTabStop},
    {IDC_BACKWARD, ControlKind::AutoRadioButton, "Backward", 140, 47, 54, 12, kVisible},
    {-1, ControlKind::StaticText, "Upper/Lower Case", 7, 30, 80, 8, kLabel},
    {IDC_MATCHCASE, ControlKind::AutoRadioButton, "Match", 90, 28, 54, 12,
     kVisible | kGroup | kTabStop},
    {IDC_IGNORECASE, ControlKind::AutoRadioButton, "Ignore", 140, 28, 54, 12, kVisible},
    {pm::kDialogOk, ControlKind::PushButton, "OK", 56, 4, 38, 12,
     kVisible | kGroup | kTabStop | pm::kButtonDefault},
    {pm::kDialogCancel, ControlKind::PushButton, "Cancel", 106, 4, 38, 12,
     kVisible | kGroup | kTabStop},
};
// The item count is computed from the array, so adding a row needs no second edit.
const pm::DialogTemplate kFind = {12, 30, 200, 90, pm::kFrameDlgBorder, kFindItems,
                                  sizeof kFindItems / sizeof kFindItems[0]};

}  // namespace

// Must run before the dialog is opened by its id.
void RegisterFindDialog() { pm::register_dialog(IDD_FIND, &kFind); }
