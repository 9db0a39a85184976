// The File Statistics dialog's template.
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/frame/frame.h"
#include "resources/resources.h"

namespace {

using pm::ControlKind;
// Lays out a read-only panel of file facts and registers it under IDD_FILEINFO. Captions are
// fixed, while the value fields start empty and have ids through which they can be filled.
constexpr uint32_t kVisible = pm::kStyleVisible;
constexpr uint32_t kLeft = kVisible | pm::kStaticLeft;

// Heights count from the bottom edge: OK sits at 4 and the title at 108 of 126. The Attributes box
// spans 23 to 52 and so encloses its text at 28 to 36. Captions share id -1, so an id lookup
// cannot tell them apart.
const pm::DialogItem kFileInfoItems[] = {
    {-1, ControlKind::StaticText, "File Statistics", 66, 108, 69, 8, kVisible | pm::kStaticCentre},
    {-1, ControlKind::StaticText, "Bytes Allocated", 6, 86, 72, 8, kLeft},
    {IDC_FILEALLOCATED, ControlKind::StaticText, "", 80, 86, 100, 8, kLeft},
    {-1, ControlKind::StaticText, "Bytes Used", 6, 76, 52, 8, kLeft},
    {IDC_FILESIZE, ControlKind::StaticText, "", 80, 76, 100, 8, kLeft},
    {-1, ControlKind::StaticText, "Last Update", 6, 66, 52, 8, kLeft},
    {IDC_FILEUPDATED, ControlKind::StaticText, "", 80, 66, 82, 8, kLeft},
    {-1, ControlKind::GroupBox, "Attributes", 5, 23, 181, 29, kVisible},
    {IDC_FILEATTRIBUTES, ControlKind::StaticText, "", 10, 28, 160, 8, kLeft},
    {pm::kDialogOk, ControlKind::PushButton, "OK", 76, 4, 38, 12,
     kVisible | pm::kStyleTabStop | pm::kStyleGroup | pm::kButtonDefault},
};
const pm::DialogTemplate kFileInfoDialog = {13, 20, 190, 126, pm::kFrameDlgBorder, kFileInfoItems,
                                            sizeof kFileInfoItems / sizeof kFileInfoItems[0]};

}  // namespace

// The template has static storage, so the registered pointer stays valid.
void RegisterFileInfoDialog() { pm::register_dialog(IDD_FILEINFO, &kFileInfoDialog); }
