// The Font Options dialog's template.
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/frame/frame.h"
#include "resources/resources.h"

namespace {

using pm::ControlKind;
// Describes the font chooser and registers it under IDD_FONT. Two list boxes, for face and size,
// start empty and are to be filled at run time, beside two independent check boxes.
constexpr uint32_t kVisible = pm::kStyleVisible;
// Bold and Italic each carry this, so each is a group of its own and neither switches the other
// off.
constexpr uint32_t kGroup = pm::kStyleGroup;
constexpr uint32_t kTabStop = pm::kStyleTabStop;

// Positions count from the bottom left. Both lists start at 21 and are 56 high, ending at 77, just
// under their captions at 79; keep these in step when resizing.
const pm::DialogItem kFontItems[] = {
    {-1, ControlKind::StaticText, "Font Options", 2, 90, 200, 8, kVisible | pm::kStaticCentre},
    {-1, ControlKind::StaticText, "Typeface", 13, 79, 96, 8, kVisible | pm::kStaticCentre},
    {IDC_FONTFACES, ControlKind::ListBox, "", 8, 21, 105, 56, kVisible | kTabStop},
    {-1, ControlKind::StaticText, "Size", 124, 79, 30, 8, kVisible | pm::kStaticCentre},
    {IDC_FONTSIZES, ControlKind::ListBox, "", 124, 21, 30, 56, kVisible | kTabStop},
    {IDC_FONTBOLD, ControlKind::AutoCheckBox, "Bold", 164, 65, 32, 10,
     kVisible | kTabStop | kGroup},
    {IDC_FONTITALIC, ControlKind::AutoCheckBox, "Italic", 164, 53, 32, 10,
     kVisible | kTabStop | kGroup},
    {pm::kDialogOk, ControlKind::PushButton, "OK", 36, 4, 38, 12,
     kVisible | kTabStop | kGroup | pm::kButtonDefault},
    {pm::kDialogCancel, ControlKind::PushButton, "Cancel", 117, 4, 38, 12,
     kVisible | kTabStop | kGroup},
};
const pm::DialogTemplate kFontDialog = {40, 20, 204, 102, pm::kFrameDlgBorder, kFontItems,
                                        sizeof kFontItems / sizeof kFontItems[0]};

}  // namespace

void RegisterFontDialog() { pm::register_dialog(IDD_FONT, &kFontDialog); }
