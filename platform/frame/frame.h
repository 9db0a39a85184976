// Frame windows and their controls: title bar, system menu, sizing border, minimise and maximise
// buttons, menu bar with pull-downs, scroll bars, icon and accelerator table, and the client
// window laid out inside them. Controls are found by id.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace pm {

struct Icon;

// Window classes of the frame and its controls.
inline constexpr const char* kFrameClass = "#frame";
inline constexpr const char* kTitleBarClass = "#titlebar";
inline constexpr const char* kMenuClass = "#menu";
inline constexpr const char* kMinMaxClass = "#minmax";    // the minimise/maximise buttons

// What a frame has.
enum FrameFlags : uint32_t {
    kFrameTitleBar = 0x0001,
    kFrameSysMenu = 0x0002,
    kFrameMenu = 0x0004,
    kFrameMinButton = 0x0008,
    kFrameMaxButton = 0x0010,
    kFrameMinMax = kFrameMinButton | kFrameMaxButton,
    kFrameVertScroll = 0x0020,
    kFrameHorzScroll = 0x0040,
    kFrameSizeBorder = 0x0080,
    kFrameDlgBorder = 0x0100,
    kFrameBorder = 0x0200,
    kFrameIcon = 0x0400,
    kFrameAccelTable = 0x0800,
    kFrameTaskList = 0x1000,     // the platform adds the window-list entry itself (the program
                                 // that wants to do it leaves this out)
};

// System menu commands (Msg::Command to the frame; the frame carries them out).
inline constexpr uint16_t kSysCmdRestore = 0x8001;
inline constexpr uint16_t kSysCmdMove = 0x8002;
inline constexpr uint16_t kSysCmdSize = 0x8003;
inline constexpr uint16_t kSysCmdMinimize = 0x8004;
inline constexpr uint16_t kSysCmdMaximize = 0x8005;
inline constexpr uint16_t kSysCmdClose = 0x8006;

// Creates a frame on parent (the desktop) with the controls that flags ask for, menu, icon and
// accelerator table from the program's resources under resource_id, and a client window of
// client_class (none when it is null). The frame is created invisible unless style has
// kStyleVisible. The client's Msg::Create arrives during the call. Returns the frame and sets
// *client.
Hwnd create_standard_window(Hwnd parent, uint32_t style, uint32_t flags, const char* client_class,
                            const char* title, uint32_t client_style, int32_t resource_id,
                            Hwnd* client);

// The frame's icon (its icon resource), or null when it has none.
const Icon* frame_icon(Hwnd frame);

// A frame sends Msg::Command, Msg::Help and the scroll messages of its scroll bars to its
// client. Msg::Close arriving at the frame goes to its client too.

// ---- menus ----------------------------------------------------------------------------------

enum MenuAttr : uint16_t {
    kMenuChecked = 0x2000,
    kMenuDisabled = 0x4000,
};
// Item styles, in menu templates.
enum MenuStyle : uint16_t {
    kMenuText = 0x0000,
    kMenuSubmenu = 0x0010,
    kMenuSeparator = 0x0004,
    kMenuHelp = 0x0100,       // drawn as a button at the right end of the bar; sends Msg::Help
};

// Menu messages (sent to a menu window).
namespace MenuMsg {
// p1 = make_param(item id, include submenus); p2 = make_param(mask, value). Returns 1 when
// the item was found.
inline constexpr MsgId SetItemAttr = Msg::ControlBase + 0x40;
// p1 = make_param(item id, include submenus); p2 = make_param(mask, 0). Returns the bits.
inline constexpr MsgId QueryItemAttr = Msg::ControlBase + 0x41;
// An item's text: use menu_item_text().
}  // namespace MenuMsg

bool set_menu_item_attr(Hwnd menu, uint16_t id, bool include_submenus, uint16_t mask,
                        uint16_t value);
uint16_t query_menu_item_attr(Hwnd menu, uint16_t id, bool include_submenus, uint16_t mask);
// Copies an item's text (with its "~" and tab) into out, cut to fit; returns its length, 0 and
// an empty text when the item is not there.
size_t menu_item_text(Hwnd menu, uint16_t id, bool include_submenus, char* out, size_t size);

}  // namespace pm
