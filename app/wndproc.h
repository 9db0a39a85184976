// The main client window: the document view inside the main frame.
#pragma once
#include "platform/base/types.h"

pm::Result WNDPROC(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2);
void ExecuteCommand(pm::Hwnd window, uint16_t id);
