// The frame's window classes and what the window system asks of the frame, for the session that
// registers and installs them (platform/session/). Not for the program.
#pragma once
#include <string>

#include "platform/base/types.h"
#include "platform/display/backend.h"

namespace pm {

// Classes of the frame's own windows besides those in frame.h.
inline constexpr const char* kPullDownClass = "#pulldown";   // an open pull-down menu
inline constexpr const char* kFrameIconClass = "#frameicon"; // a minimised frame's icon

Result frame_proc(Hwnd frame, MsgId msg, Param p1, Param p2);
Result title_bar_proc(Hwnd bar, MsgId msg, Param p1, Param p2);
Result min_max_proc(Hwnd w, MsgId msg, Param p1, Param p2);
Result menu_proc(Hwnd menu, MsgId msg, Param p1, Param p2);
Result pulldown_proc(Hwnd window, MsgId msg, Param p1, Param p2);
Result frame_icon_proc(Hwnd window, MsgId msg, Param p1, Param p2);

// The window-tree dump of the frame's and the menu's own state.
void frame_dump(Hwnd frame, std::string& out);
void menu_dump(Hwnd window, std::string& out);

// Offered each key before it reaches the focus window; true when the frame used it
// (accelerators, F1, F10 and Alt, the open menu, keyboard tracking).
bool frame_translate_key(Hwnd focus, const InputEvent& key);

// After the screen changed size and every top-level window moved up by dy: the menu in use ends,
// maximised frames fill the new screen, minimised frames' icons stay at its bottom, and the
// places frames go back to when restored move with them.
void frames_follow_screen(int32_t dy);
// The host restored or iconified a top-level window: a frame carries out the system-menu command
// that does the same, so that its state follows. Other windows are left alone.
void frame_host_state(Hwnd window, bool minimized);
// The host maximised a top-level window: a frame that may be maximised is, and its restore
// brings back normal (its place before, in screen coordinates) rather than where the host's
// sizing may have put it meanwhile.
void frame_host_maximized(Hwnd window, const Rect& normal);
// What the host is told of a frame: maximised (or minimised from maximised, a state the host
// keeps through the iconify) and the least size its title and menu bars need at its width. Other windows
// are left as they are.
void frame_host_facts(Hwnd window, TopWindow* top);
// The host gave a top-level window another size: a frame with a sizing border, neither
// minimised, maximised nor being moved or sized, takes it (no smaller than its title and menu
// bars need), its top-left corner kept; true when it did.
bool frame_host_sized(Hwnd window, int32_t width, int32_t height);

// What a frame made with kFrameTaskList tells the window list, which the session installs: the
// frame was made, its title changed, it is destroyed. An entry left null is not told.
struct TaskListHook {
    void (*added)(Hwnd frame, const char* title) = nullptr;
    void (*retitled)(Hwnd frame, const char* title) = nullptr;
    void (*removed)(Hwnd frame) = nullptr;
};
void set_task_list_hook(const TaskListHook& hook);

}  // namespace pm
