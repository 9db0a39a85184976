// The window procedures of the control classes, for their registration by the session. Not for
// the program.
#pragma once
#include <cstddef>
#include <string>

#include "platform/base/types.h"

namespace pm {

Result static_proc(Hwnd window, MsgId msg, Param p1, Param p2);
Result button_proc(Hwnd window, MsgId msg, Param p1, Param p2);
Result entry_field_proc(Hwnd window, MsgId msg, Param p1, Param p2);
Result list_box_proc(Hwnd window, MsgId msg, Param p1, Param p2);
Result scroll_bar_proc(Hwnd bar, MsgId msg, Param p1, Param p2);

// The window-tree dump of each class's own state.
void button_dump(Hwnd window, std::string& out);
void entry_field_dump(Hwnd window, std::string& out);
void list_box_dump(Hwnd window, std::string& out);
void scroll_bar_dump(Hwnd bar, std::string& out);

}  // namespace pm
