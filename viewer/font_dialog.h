// The Font Options dialog: face, size, bold and italic of all text the program draws.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

// The size index that stands for "no size chosen": the size list's text matched no label, or
// nothing was selected in it.
inline constexpr uint16_t kNoChosenSize = 6;

// What the dialog has chosen; kept for the run, set again from the current font at each opening.
struct FontDialogState {
    uint16_t chosenFace;        // face index of the item last selected in the face list
    uint16_t chosenSize;        // size index of the item last selected in the size list, or
                                // kNoChosenSize
    uint16_t chosenAttributes;  // kAttrItalic | kAttrBold, built on OK
};
extern FontDialogState g_fontDialog;
// Nothing chosen.
void ResetFontDialog();

pm::Result FONTDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2);
