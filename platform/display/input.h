// What the back ends report and the window system passes on: virtual keys, the bits of a key
// message and of the Shift, Ctrl and Alt keys, and the pointer shapes a back end shows.
#pragma once
#include <cstdint>

namespace pm {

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

// The pointer's shapes.
enum class Pointer { Arrow, Wait, Text, Move, SizeHorizontal, SizeVertical, SizeDiagonal };

}  // namespace pm
