// The dialog's window class, for its registration by the session. Not for the program.
#pragma once
#include "platform/base/types.h"

namespace pm {

// The class procedure of kDialogClass: the state arrives as the creation parameter; every other
// message goes to the dialog procedure.
Result dialog_window_proc(Hwnd window, MsgId msg, Param p1, Param p2);

}  // namespace pm
