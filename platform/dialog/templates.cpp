// Dialog templates: registered by id, converted from dialog units, turned into windows.
#include <map>

#include "platform/controls/controls.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/template_state.h"
#include "platform/fonts/fonts.h"
#include "platform/frame/frame.h"

namespace pm {

namespace {

// What each kind of template control is made of.
struct KindEntry {
    ControlKind kind;
    const char* class_name;
    uint32_t class_bits;     // the kind bits of the class
    uint32_t kind_mask;      // where the class keeps them
    uint32_t outer_border;   // a style bit that puts a border outside the template's rectangle
};
constexpr KindEntry kKinds[] = {
    {ControlKind::StaticText, kStaticClass, kStaticText, kStaticKindMask, 0},
    {ControlKind::StaticIcon, kStaticClass, kStaticIcon, kStaticKindMask, 0},
    {ControlKind::GroupBox, kStaticClass, kStaticGroupBox, kStaticKindMask, 0},
    {ControlKind::PushButton, kButtonClass, kButtonPush, kButtonKindMask, 0},
    {ControlKind::CheckBox, kButtonClass, kButtonCheckBox, kButtonKindMask, 0},
    {ControlKind::AutoCheckBox, kButtonClass, kButtonAutoCheckBox, kButtonKindMask, 0},
    {ControlKind::RadioButton, kButtonClass, kButtonRadio, kButtonKindMask, 0},
    {ControlKind::AutoRadioButton, kButtonClass, kButtonAutoRadio, kButtonKindMask, 0},
    {ControlKind::EntryField, kEntryFieldClass, kEntrySelectOnFocus, 0, kEntryMargin},
    {ControlKind::ListBox, kListBoxClass, 0, 0, 0},
};

const KindEntry* kind_entry(ControlKind kind) {
    for (const KindEntry& e : kKinds) {
        if (e.kind == kind) return &e;
    }
    return nullptr;
}

// An entry field with a margin has its border outside the text room the template gives.
Rect item_rect(const DialogItem& item, const KindEntry& kind) {
    Rect r = Rect::from_size(dialog_x_to_pixels(item.x), dialog_y_to_pixels(item.y),
                             dialog_x_to_pixels(item.width), dialog_y_to_pixels(item.height));
    if (kind.outer_border != 0 && (item.style & kind.outer_border)) {
        int32_t m = kEntryMarginWidth;
        r = Rect{r.left - m, r.bottom - m, r.right + m, r.top + m};
    }
    return r;
}

// The width of the border a template's frame flags ask for.
int32_t border_width(uint32_t frame_flags) {
    if (frame_flags & kFrameDlgBorder) return kDialogBorderWidth;
    return (frame_flags & kFrameBorder) ? 1 : 0;
}

// A control is kept inside the dialog's border, so that painting its face never covers the
// border (a template may place a control right up to the frame's edge).
bool build_item(Hwnd dialog, const DialogItem& item, const Rect& inside) {
    const KindEntry* kind = kind_entry(item.kind);
    if (!kind) return false;
    uint32_t style = (item.style & ~kind->kind_mask) | kind->class_bits;
    Rect r = intersect(item_rect(item, *kind), inside);
    return create_window(dialog, kind->class_name, item.text ? item.text : "", style, r.left,
                         r.bottom, r.width(), r.height(), dialog, item.id) != kNoWindow;
}

}  // namespace

void register_dialog(int32_t id, const DialogTemplate* dialog) {
    if (dialog) dialog_templates().by_id[id] = dialog;
    else dialog_templates().by_id.erase(id);
}

const DialogTemplate* find_dialog(int32_t id) {
    auto it = dialog_templates().by_id.find(id);
    return it == dialog_templates().by_id.end() ? nullptr : it->second;
}

int32_t dialog_x_to_pixels(int32_t units) {
    return units * system_font()->metrics.ave_char_width / 4;
}

int32_t dialog_y_to_pixels(int32_t units) {
    return units * system_font()->metrics.max_baseline_ext / 8;
}

Hwnd build_dialog(Hwnd parent, Hwnd owner, int32_t id, const DialogTemplate& dialog,
                  DialogState* state) {
    Hwnd window = create_window(parent, kDialogClass, "", 0, dialog_x_to_pixels(dialog.x),
                                dialog_y_to_pixels(dialog.y), dialog_x_to_pixels(dialog.width),
                                dialog_y_to_pixels(dialog.height), owner, id, state);
    if (window == kNoWindow) return kNoWindow;
    int32_t b = border_width(dialog.frame_flags);
    Rect client = client_rect(window);
    Rect inside{client.left + b, client.bottom + b, client.right - b, client.top - b};
    for (size_t i = 0; i < dialog.count && dialog.items; ++i) {
        if (!build_item(window, dialog.items[i], inside)) {
            destroy_window(window);
            return kNoWindow;
        }
    }
    return window;
}

}  // namespace pm
