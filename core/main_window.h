// The main window's handles for the whole run: what every feature may reach of the main window
// without knowing the application shell.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/switchlist/switchlist.h"
#include "platform/window/messages.h"

// Held from start-up to shutdown.
struct AppState {
    pm::Hwnd mainFrame;           // the top-level window; owner of the command-line load's messages
    pm::Hwnd mainClient;          // the document view inside the frame (WNDPROC)
    pm::Hwnd menu;                // the frame's menu bar: every item attribute goes through it
    pm::Hwnd titleBar;            // the frame's title bar, found by the client's create handler
    pm::SwitchEntry switchEntry;  // the window-list entry: main frame, no icon, visible, jumpable
    pm::SwitchHandle switchHandle;   // what the system returned for the entry
};
extern AppState g_app;
// No handles, no window-list entry.
void ResetMainWindow();

// Sent to the main client when the document changed: p1 = make_param(DocumentChange, 0). The
// main window alone brings its menus, title and view up to date, whichever feature changed it.
inline constexpr pm::MsgId UM_DOCUMENTCHANGED = pm::Msg::User + 1;
