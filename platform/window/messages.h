// Message numbers and their parameters. Numbers the program quotes (scroll codes, virtual keys)
// are the platform's own values, so the program can use them as written.
#pragma once
#include "platform/base/types.h"

namespace pm {

namespace Msg {
// p1 = the creation parameter given to create_window (a pointer or 0); p2 = 0.
inline constexpr MsgId Create = 0x0001;
inline constexpr MsgId Destroy = 0x0002;
// p1 = make_param(old width, old height); p2 = make_param(new width, new height).
inline constexpr MsgId Size = 0x0003;
// Asked during sizing; the result says which part of the picture stays valid (kValidLeftTop...).
inline constexpr MsgId CalcValidRects = 0x0004;
// p1 = make_param(1, 1) when the window becomes active, 0 when it stops being; p2 = the other.
inline constexpr MsgId Activate = 0x0005;
// p1 = the other window; p2 = 1 when this window gains the focus, 0 when it loses it.
inline constexpr MsgId SetFocus = 0x0006;
// p1 = make_param(command id, 0); p2 = make_param(source (CommandSource), 0).
inline constexpr MsgId Command = 0x0007;
// p1 = make_param(command id, 0); p2 = make_param(source, 0).
inline constexpr MsgId Help = 0x0008;
inline constexpr MsgId Paint = 0x0009;
// p1 = timer id.
inline constexpr MsgId Timer = 0x000A;
inline constexpr MsgId Close = 0x000B;
inline constexpr MsgId Quit = 0x000C;
inline constexpr MsgId SysColorChange = 0x000D;
// p1 = make_param(control id, notification code); p2 = notification data (often the control).
inline constexpr MsgId Control = 0x000E;
// p1 = make_param(scroll bar id, 0); p2 = make_param(slider position, scroll code).
inline constexpr MsgId VScroll = 0x000F;
inline constexpr MsgId HScroll = 0x0010;
// p1 = the window chosen for the focus; p2 = the creation parameter of run_dialog.
inline constexpr MsgId InitDialog = 0x0011;
// Sent by a frame to its client before it is minimised, maximised or restored.
// p1 = pointer to the frame's new WindowPos.
inline constexpr MsgId MinMaxFrame = 0x0012;
// Sent by the frame to its client; a result of 1 asks the frame to erase the client area.
inline constexpr MsgId EraseBackground = 0x0013;
// p1 = make_param(KeyFlags, repeat count); p2 = make_param(character (code page 850), VKey).
inline constexpr MsgId Char = 0x0014;
// Mouse messages: p1 = make_param(x, y) in window coordinates (16-bit signed);
// p2 = make_param(KeyFlags of Shift/Ctrl/Alt, 0).
inline constexpr MsgId MouseMove = 0x0015;
inline constexpr MsgId Button1Down = 0x0016;
inline constexpr MsgId Button1Up = 0x0017;
inline constexpr MsgId Button1DblClk = 0x0018;
inline constexpr MsgId Button2Down = 0x0019;
inline constexpr MsgId Button2Up = 0x001A;
// p1 = 1 shown, 0 hidden.
inline constexpr MsgId Show = 0x001B;
// p1 = 1 enabled, 0 disabled.
inline constexpr MsgId Enable = 0x001C;
// The window's text changed (set_window_text); controls repaint.
inline constexpr MsgId TextChanged = 0x001D;
// Sent to a window that loses the mouse capture.
inline constexpr MsgId CaptureLost = 0x001E;
// Asks a control what keys it wants in a dialog: result is a mask of DialogCode.
inline constexpr MsgId QueryDialogCode = 0x001F;
// Menu in use: p1 = make_param(item id, 0) as the user moves across the items.
inline constexpr MsgId MenuSelect = 0x0020;
// Sent to a frame's owner/client when a menu pull-down opens: p1 = make_param(submenu id, 0).
inline constexpr MsgId InitMenu = 0x0021;
// A file dropped from the host on any of the program's windows, for the client of the window-list
// entry's frame (or the frame itself). p1 = pointer to the host path (UTF-8, NUL-terminated),
// valid while the message is being handled; p2 = 0. Not sent while a modal dialog runs.
inline constexpr MsgId DropFile = 0x0022;

// Control classes number their own messages from here (see frame.h, controls.h).
inline constexpr MsgId ControlBase = 0x0100;
// Program-defined messages start here.
inline constexpr MsgId User = 0x1000;
}  // namespace Msg

// Sources of a command message.
enum class CommandSource : uint16_t { PushButton = 1, Menu = 2, Accelerator = 3, Other = 0 };

// The result bits of Msg::CalcValidRects: the valid picture is kept at the left and top edges.
inline constexpr Result kValidLeft = 0x0001;
inline constexpr Result kValidTop = 0x0008;
inline constexpr Result kValidLeftTop = kValidLeft | kValidTop;   // == 9

// Flags of Msg::Char and of the mouse messages.
enum KeyFlags : uint16_t {
    kKeyChar = 0x0001,        // the character half is valid
    kKeyVirtual = 0x0002,     // the virtual-key half is valid
    kKeyShift = 0x0008,
    kKeyCtrl = 0x0010,
    kKeyAlt = 0x0020,
    kKeyUp = 0x0040,          // a key-up transition
    kKeyPrevDown = 0x0080,    // the key was down before: an auto-repeat
};

// Virtual keys.
enum VKey : uint16_t {
    VK_NONE = 0,
    VK_BUTTON1 = 1, VK_BUTTON2 = 2, VK_BUTTON3 = 3,
    VK_BREAK = 4, VK_BACKSPACE = 5, VK_TAB = 6, VK_BACKTAB = 7, VK_NEWLINE = 8,
    VK_SHIFT = 9, VK_CTRL = 10, VK_ALT = 11, VK_ALTGRAF = 12, VK_PAUSE = 13, VK_CAPSLOCK = 14,
    VK_ESC = 15, VK_SPACE = 16, VK_PAGEUP = 17, VK_PAGEDOWN = 18, VK_END = 19, VK_HOME = 20,
    VK_LEFT = 21, VK_UP = 22, VK_RIGHT = 23, VK_DOWN = 24, VK_PRINTSCRN = 25, VK_INSERT = 26,
    VK_DELETE = 27, VK_SCRLLOCK = 28, VK_NUMLOCK = 29, VK_ENTER = 30, VK_SYSRQ = 31,
    VK_F1 = 32, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
};

// Scroll codes of Msg::VScroll and Msg::HScroll.
enum ScrollCode : uint16_t {
    SB_LINEUP = 1, SB_LINEDOWN = 2, SB_PAGEUP = 3, SB_PAGEDOWN = 4,
    SB_SLIDERTRACK = 5, SB_SLIDERPOSITION = 6, SB_ENDSCROLL = 7,
};
inline constexpr uint16_t SB_LINELEFT = SB_LINEUP, SB_LINERIGHT = SB_LINEDOWN;
inline constexpr uint16_t SB_PAGELEFT = SB_PAGEUP, SB_PAGERIGHT = SB_PAGEDOWN;

// Result bits of Msg::QueryDialogCode.
enum DialogCode : uint32_t {
    kDlgWantsArrows = 0x0001,     // arrow keys stay with the control (entry field, list box)
    kDlgWantsChars = 0x0002,      // typed characters stay with the control
    kDlgPushButton = 0x0004,
    kDlgDefaultButton = 0x0008,
    kDlgRadioButton = 0x0010,
    kDlgCheckBox = 0x0020,
    kDlgStatic = 0x0040,          // never takes the focus
    kDlgEntryField = 0x0080,
};

}  // namespace pm
