// The Open File dialog's template: the current directory, the file-name field, the drive,
// directory and file lists, Open and Cancel.
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/frame/frame.h"
#include "resources/resources.h"

namespace {

using pm::ControlKind;
// Lays out the file chooser and registers it under IDD_OPEN. The directory text, the name field
// and the three lists start empty and are reached through their ids, while the captions share -1.
constexpr uint32_t kVisible = pm::kStyleVisible;
constexpr uint32_t kGroup = pm::kStyleGroup;
// Carried by the name field, the lists and the buttons, but by none of the static texts.
constexpr uint32_t kTabStop = pm::kStyleTabStop;
constexpr uint32_t kLeft = kVisible | pm::kStaticLeft;
constexpr uint32_t kCentre = kVisible | pm::kStaticCentre;

// Positions count from the bottom left. The file list reaches down to 5, lower than the other two
// lists at 21, because the buttons end at x = 124 and the list starts at 153. Widening or moving a
// button past that would make them overlap.
const pm::DialogItem kOpenItems[] = {
    {-1, ControlKind::StaticText, "Open File", 4, 129, 254, 8, kCentre},
    {-1, ControlKind::StaticText, "Current Directory. . .", 13, 117, 96, 8, kLeft},
    {IDC_OPENCURDIR, ControlKind::StaticText, "", 113, 117, 140, 8, kLeft},
    {-1, ControlKind::StaticText, "Filename. . .", 13, 101, 63, 8, kLeft},
    {IDC_OPENNAME, ControlKind::EntryField, "", 89, 103, 167, 8,
     kVisible | kTabStop | pm::kEntryAutoScroll | pm::kEntryMargin},
    {-1, ControlKind::StaticText, "Drives", 17, 87, 33, 8, kCentre},
    {IDC_OPENDRIVES, ControlKind::ListBox, "", 17, 21, 33, 64, kVisible | kTabStop},
    {-1, ControlKind::StaticText, "Directories", 66, 88, 70, 8, kCentre},
    {IDC_OPENDIRS, ControlKind::ListBox, "", 66, 21, 70, 64, kVisible | kTabStop},
    {-1, ControlKind::StaticText, "Files", 153, 87, 99, 8, kCentre},
    {IDC_OPENFILES, ControlKind::ListBox, "", 153, 5, 99, 82, kVisible | kTabStop},
    {pm::kDialogOk, ControlKind::PushButton, "Open", 13, 3, 38, 12,
     kVisible | kGroup | kTabStop | pm::kButtonDefault},
    {pm::kDialogCancel, ControlKind::PushButton, "Cancel", 86, 3, 38, 12,
     kVisible | kGroup | kTabStop},
};
// The size of 260 by 140 must hold every item; the title, at 129 and 8 high, ends at 137.
const pm::DialogTemplate kOpenDialog = {38, 4, 260, 140, pm::kFrameDlgBorder, kOpenItems,
                                        sizeof kOpenItems / sizeof kOpenItems[0]};

}  // namespace

void RegisterOpenDialog() { pm::register_dialog(IDD_OPEN, &kOpenDialog); }
