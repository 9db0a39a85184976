#include "viewer/font_dialog.h"

#include <cstring>

#include "core/current_font.h"
#include "core/document.h"
#include "core/main_view.h"
#include "core/main_window.h"
#include "core/message_box.h"
#include "core/settings.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "viewer/fonts.h"

FontDialogState g_fontDialog = {};

void ResetFontDialog() { g_fontDialog = FontDialogState{}; }

namespace {

constexpr size_t kStringSize = 80;
constexpr size_t kLabelSize = 3;   // a size label's two characters and the NUL

// Selects the size item whose text is the chosen size's label, else the first; an empty list
// keeps no selection. The list tells the dialog, which sets the chosen size from it.
void SelectChosenSize(pm::Hwnd dialog) {
    pm::Hwnd sizes = pm::dialog_item(dialog, IDC_FONTSIZES);
    if (pm::list_item_count(sizes) == 0) return;
    pm::Result index = pm::kListNone;
    if (g_fontDialog.chosenSize < kSizeCount) {
        index = pm::send(sizes, pm::ListMsg::SearchString, pm::make_param(0, 0),
                         pm::ptr_param(kSizeLabels[g_fontDialog.chosenSize]));
    }
    if (index == pm::kListNone) index = 0;
    pm::send(sizes, pm::ListMsg::SelectItem, index, 1);
}

// The sizes the chosen face has on the display, in size order. A face outside the table (the
// face list has lost its selection) has none.
void FillSizeList(pm::Hwnd dialog) {
    pm::Hwnd sizes = pm::dialog_item(dialog, IDC_FONTSIZES);
    pm::send(sizes, pm::ListMsg::DeleteAll);
    if (g_fontDialog.chosenFace >= kFaceCount) return;
    for (int size = 0; size < kSizeCount; ++size) {
        if (g_fontCatalog.match[g_fontDialog.chosenFace][size] != 0)
            pm::list_insert_item(sizes, pm::kListEnd, kSizeLabels[size]);
    }
}

// Every notification of the face list: the selected face becomes the chosen one and the size
// list is filled for it, keeping the chosen size where the face has it.
void OnFaceList(pm::Hwnd dialog) {
    int32_t selected = pm::list_selection(pm::dialog_item(dialog, IDC_FONTFACES));
    g_fontDialog.chosenFace = static_cast<uint16_t>(selected);
    FillSizeList(dialog);
    SelectChosenSize(dialog);
}

// Every notification of the size list: the size whose label the selected item shows. Item
// indexes are not size indexes, because missing sizes are left out.
void OnSizeList(pm::Hwnd dialog) {
    pm::Hwnd sizes = pm::dialog_item(dialog, IDC_FONTSIZES);
    g_fontDialog.chosenSize = kNoChosenSize;
    int32_t selected = pm::list_selection(sizes);
    if (selected == pm::kListNone) return;
    char label[kLabelSize];
    pm::list_item_text(sizes, selected, label, sizeof label);
    for (uint16_t size = 0; size < kSizeCount; ++size) {
        if (std::strcmp(label, kSizeLabels[size]) == 0) {
            g_fontDialog.chosenSize = size;
            return;
        }
    }
}

void InitFontDialog(pm::Hwnd dialog) {
    CentreDialog(dialog);
    pm::Hwnd faces = pm::dialog_item(dialog, IDC_FONTFACES);
    for (const char* name : kFaceNames) pm::list_insert_item(faces, pm::kListEnd, name);
    // Selecting the face fills the size list; then the current size is selected in it, or the
    // face's first size. A size chosen at an earlier opening plays no part.
    g_fontDialog.chosenSize = g_fontMetrics.size;
    pm::send(faces, pm::ListMsg::SelectItem, g_fontMetrics.face, 1);
    g_fontDialog.chosenSize = g_fontMetrics.size;
    SelectChosenSize(dialog);
    pm::check_dialog_button(dialog, IDC_FONTITALIC, (g_fontMetrics.attributes & kAttrItalic) != 0);
    pm::check_dialog_button(dialog, IDC_FONTBOLD, (g_fontMetrics.attributes & kAttrBold) != 0);
    pm::set_focus(faces);
}

void OnFontOk(pm::Hwnd dialog) {
    uint16_t attributes = 0;
    if (pm::dialog_button_checked(dialog, IDC_FONTITALIC)) attributes |= kAttrItalic;
    if (pm::dialog_button_checked(dialog, IDC_FONTBOLD)) attributes |= kAttrBold;
    g_fontDialog.chosenAttributes = attributes;
    const FontDialogState& c = g_fontDialog;
    if (ApplyFont(g_app.mainClient, c.chosenFace, c.chosenSize, attributes, g_fontCatalog,
                  g_fontMetrics, g_mainView, g_document, g_options) == 1) {
        g_options.fontFace = g_fontDialog.chosenFace;
        g_options.fontSize = g_fontDialog.chosenSize;
        g_options.fontAttributes = attributes;
        pm::dismiss_dialog(dialog, 1);
        return;
    }
    char text[kStringSize];
    pm::load_string(IDS_NOFONT, text, sizeof text);
    ShowMessage(dialog, text, MK_ERROR);
}

void OnFontControl(pm::Hwnd dialog, uint16_t id) {
    if (id == IDC_FONTFACES) OnFaceList(dialog);
    else if (id == IDC_FONTSIZES) OnSizeList(dialog);
}

}  // namespace

pm::Result FONTDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    switch (msg) {
    case pm::Msg::InitDialog:
        InitFontDialog(dialog);
        return 0;
    case pm::Msg::Command: {
        uint16_t id = pm::param_low(p1);
        if (id == pm::kDialogOk) OnFontOk(dialog);
        else if (id == pm::kDialogCancel) pm::dismiss_dialog(dialog, 1);
        return 0;   // any other command leaves the dialog open
    }
    case pm::Msg::Control:
        OnFontControl(dialog, pm::param_low(p1));
        return pm::default_dialog_proc(dialog, msg, p1, p2);
    default: return pm::default_dialog_proc(dialog, msg, p1, p2);
    }
}
