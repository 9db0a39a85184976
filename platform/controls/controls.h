// The controls of dialogs: static text, icon and group box, push buttons, check boxes and radio
// buttons, entry fields and list boxes. Each is a window class; its windows talk to their owner
// (the dialog) with Msg::Command (push buttons) and Msg::Control notifications
// (p1 = make_param(control id, code), p2 = the control's window).
//
// The class bits of a control (the low 16 bits of its style) choose its kind and look; the
// window-system bits kStyleGroup and kStyleTabStop (window.h) place it in the dialog's keyboard
// order. Texts are code page 850; "~" in a button's text marks the mnemonic letter, which is
// drawn underlined ("~~" shows one tilde). A static text or group box takes a mnemonic only with
// kStaticMnemonic; without it the text shows exactly as it is, "~" and all, as a message must.
//
// A key a control does not use goes on to its owner as the same Msg::Char, so the dialog can
// move the focus (Tab, arrows), press the default button (Enter) and cancel (Esc).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace pm {

struct Icon;

inline constexpr const char* kStaticClass = "#static";
inline constexpr const char* kButtonClass = "#button";
inline constexpr const char* kEntryFieldClass = "#entryfield";
inline constexpr const char* kListBoxClass = "#listbox";

// ---- static controls ------------------------------------------------------------------------
// Static text is drawn in the dialog colours from the top of the control: one line, cut at the
// control's edges, or with kStaticWordBreak broken into lines at spaces (a word wider than the
// control is broken where it must be; "\n" breaks too). Lines below the lower edge are not drawn
// and a line that only partly fits is cut there. A static icon shows its picture centred in the
// control: at creation the picture of icon resource N when the text is "#N", later whatever
// StaticMsg::SetIcon gives it. A group box is a frame with its text in the top edge.
// Statics never take the focus; the mnemonic of a label (kStaticMnemonic) moves the focus to the
// control after it.
inline constexpr uint32_t kStaticText = 0x0000;
inline constexpr uint32_t kStaticIcon = 0x0001;
inline constexpr uint32_t kStaticGroupBox = 0x0002;
inline constexpr uint32_t kStaticKindMask = 0x000F;
inline constexpr uint32_t kStaticLeft = 0x0000;
inline constexpr uint32_t kStaticCentre = 0x0100;
inline constexpr uint32_t kStaticRight = 0x0200;
inline constexpr uint32_t kStaticAlignMask = 0x0300;
inline constexpr uint32_t kStaticWordBreak = 0x0400;
inline constexpr uint32_t kStaticMnemonic = 0x0800;   // "~" marks the mnemonic letter
namespace StaticMsg {
// p1 = ptr_param(const Icon*) (null: none). Returns the previous picture.
inline constexpr MsgId SetIcon = Msg::ControlBase + 0xE0;
// Returns ptr_param(const Icon*) of the picture shown, or 0.
inline constexpr MsgId QueryIcon = Msg::ControlBase + 0xE1;
}  // namespace StaticMsg

// ---- buttons --------------------------------------------------------------------------------
// A push button sends Msg::Command (p1 = make_param(id, 0), p2 = make_param(PushButton, 0)) to
// its owner when it is clicked: mouse button 1 released over it, Space, its mnemonic, or Enter
// in the dialog. kButtonDefault draws it with a thicker border and makes it the one Enter presses
// (while the focus is on another push button, that one takes the part).
// Check boxes and radio buttons send Msg::Control (make_param(id, kButtonClicked)) when they are
// clicked; the automatic kinds first toggle themselves (check box) or become the checked one of
// their group (radio button: the siblings from the one with kStyleGroup up to the next one).
inline constexpr uint32_t kButtonPush = 0x0000;
inline constexpr uint32_t kButtonCheckBox = 0x0001;
inline constexpr uint32_t kButtonAutoCheckBox = 0x0002;
inline constexpr uint32_t kButtonRadio = 0x0003;
inline constexpr uint32_t kButtonAutoRadio = 0x0004;
inline constexpr uint32_t kButtonKindMask = 0x000F;
inline constexpr uint32_t kButtonDefault = 0x0400;
namespace ButtonMsg {
// Clicks the button as the user would (a command or a notification follows).
inline constexpr MsgId Click = Msg::ControlBase + 0x80;
// p1 = 1 checked, 0 not. No notification. Returns 1 for check boxes and radio buttons.
inline constexpr MsgId SetCheck = Msg::ControlBase + 0x81;
// Returns 1 when checked, else 0 (always 0 for push buttons).
inline constexpr MsgId QueryCheck = Msg::ControlBase + 0x82;
// Radio buttons: the index within the button's group of the checked radio button, or -1.
inline constexpr MsgId QueryCheckIndex = Msg::ControlBase + 0x83;
}  // namespace ButtonMsg
// Notification codes of buttons.
inline constexpr uint16_t kButtonClicked = 1;

// ---- entry fields ---------------------------------------------------------------------------
// One line of text: a caret that blinks while the field has the focus, a selection, the editing
// keys Left, Right, Home, End (with Shift they extend the selection), Backspace and Delete, and
// typed characters, which replace the selection. Typing stops at the text limit (default 32).
// The text is the window's text (set_window_text / window_text). With kEntryAutoScroll the text
// scrolls sideways to keep the caret in view; without it a character that would not fit is
// refused. kEntryMargin draws a sunken border around the text; run_dialog places the border
// outside the rectangle the template gives, so the text keeps the room the template meant.
// An entry field of a dialog has its whole text selected whenever it gains the focus other than
// by a click on it (Tab, a mnemonic, the first focus, the dialog activated again, the focus
// given back after a dialog it owns, the program's own set_focus), so typing replaces it.
inline constexpr uint32_t kEntryAutoScroll = 0x0001;
inline constexpr uint32_t kEntryMargin = 0x0002;
inline constexpr int32_t kEntryDefaultLimit = 32;
// Pixels the margin border takes on each side.
inline constexpr int32_t kEntryMarginWidth = 3;
namespace EntryMsg {
// p1 = the most characters the user may type (0 to 32767). A longer text already there stays.
inline constexpr MsgId SetTextLimit = Msg::ControlBase + 0xA0;
// Returns the limit.
inline constexpr MsgId QueryTextLimit = Msg::ControlBase + 0xA1;
// p1 = make_param(anchor, caret): the selection runs between them; values past the end mean
// the end. make_param(0, 0xFFFF) selects everything.
inline constexpr MsgId SetSelection = Msg::ControlBase + 0xA2;
// Returns make_param(start, end) of the selection (start == end: only the caret).
inline constexpr MsgId QuerySelection = Msg::ControlBase + 0xA3;
}  // namespace EntryMsg
// Notification codes of entry fields.
inline constexpr uint16_t kEntrySetFocus = 1;
inline constexpr uint16_t kEntryKillFocus = 2;
inline constexpr uint16_t kEntryChanged = 4;     // the user changed the text

// ---- list boxes -----------------------------------------------------------------------------
// A list of texts, one selected at most, with a vertical scroll bar (enabled when the items do
// not all fit). Up, Down, PgUp, PgDn, Home and End move the selection; a letter selects the next
// item that begins with it; a click selects; a double-click or Enter tells the owner kListEnter.
// A selection made by ListMsg::SelectItem is told to the owner as kListSelect just like one the
// user makes.
// A list holds as many items as memory allows, up to kListMaxItems. Indices are 32-bit wherever
// a message takes an index alone (p1 = index) and in what the messages return. Where an index
// shares p1 with another value it is the 16-bit half, read without sign: 0 to 65,534 reach the
// first 65,535 items and 0xFFFF (kListNone as 16 bits) none; ListMsg::QueryItemTextAt and
// list_item_text reach every item. The scroll bar's 16-bit range stands for the whole list, so
// every item can be scrolled to.
namespace ListMsg {
// p1 = the index to insert at, kListEnd or kListSortAscending; p2 = ptr_param(const char*).
// Returns the index of the new item, or kListError (the list is full).
inline constexpr MsgId InsertItem = Msg::ControlBase + 0xC0;
inline constexpr MsgId DeleteAll = Msg::ControlBase + 0xC1;
// p1 = index; p2 = 1 select, 0 deselect. Returns 1, or 0 for an index out of range.
inline constexpr MsgId SelectItem = Msg::ControlBase + 0xC2;
// Returns the selected index, or kListNone.
inline constexpr MsgId QuerySelection = Msg::ControlBase + 0xC3;
// p1 = make_param(index, buffer size); p2 = ptr_param(char*). Copies the item's text cut to fit
// and NUL-terminated; returns its length (0 for a bad index, with an empty text).
inline constexpr MsgId QueryItemText = Msg::ControlBase + 0xC4;
// The same for any index: p1 = index; p2 = ptr_param(ListItemBuffer*).
inline constexpr MsgId QueryItemTextAt = Msg::ControlBase + 0xCC;
// p1 = index. Returns the length of the item's text (0 for a bad index).
inline constexpr MsgId QueryItemTextLength = Msg::ControlBase + 0xC5;
inline constexpr MsgId QueryItemCount = Msg::ControlBase + 0xC6;
// p1 = make_param(flags (ListSearch bits), first index to look at); p2 = ptr_param(const char*).
// Returns the index of the first item from there that matches, or kListNone.
inline constexpr MsgId SearchString = Msg::ControlBase + 0xC7;
// p1 = 0 stops redrawing the list while it is changed, 1 resumes it and redraws it once.
inline constexpr MsgId SetRedraw = Msg::ControlBase + 0xC8;
// p1 = index. Returns the number of items left, or kListError.
inline constexpr MsgId DeleteItem = Msg::ControlBase + 0xC9;
// p1 = index of the item to show at the top.
inline constexpr MsgId SetTopIndex = Msg::ControlBase + 0xCA;
inline constexpr MsgId QueryTopIndex = Msg::ControlBase + 0xCB;
}  // namespace ListMsg
inline constexpr Param kListEnd = -1;
inline constexpr Param kListSortAscending = -2;
inline constexpr Result kListNone = -1;
inline constexpr Result kListError = -1;
inline constexpr int32_t kListMaxItems = 0x7FFFFFFE;   // every index and count fits 32 bits
// Where ListMsg::QueryItemTextAt copies an item's text.
struct ListItemBuffer {
    char* text = nullptr;   // receives the text, NUL-terminated
    size_t size = 0;        // bytes at text
};
// ListMsg::SearchString flags: 0 finds an item equal to the text, case-sensitive.
inline constexpr uint16_t kListSearchPrefix = 0x0002;       // an item that begins with the text
inline constexpr uint16_t kListSearchIgnoreCase = 0x0004;   // without regard to case
// Notification codes of list boxes.
inline constexpr uint16_t kListSelect = 1;
inline constexpr uint16_t kListSetFocus = 2;
inline constexpr uint16_t kListKillFocus = 3;
inline constexpr uint16_t kListScroll = 4;
inline constexpr uint16_t kListEnter = 5;

// ---- helpers --------------------------------------------------------------------------------
// The same as sending the messages above.
int32_t list_insert_item(Hwnd list, Param index, const char* text);
int32_t list_selection(Hwnd list);
int32_t list_item_count(Hwnd list);
size_t list_item_text(Hwnd list, int32_t index, char* out, size_t size);
bool button_checked(Hwnd button);
void set_button_checked(Hwnd button, bool checked);

}  // namespace pm
