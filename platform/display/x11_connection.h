// The X11 back end's connection to the X server: opened with the atoms it uses interned in one
// round trip, the screen's pixel format checked, the extensions it uses asked for.
//
// Errors. Requests that may fail and whose failure matters are sent checked (x11_check) or
// with a reply whose error is read; the errors of the rest arrive as events and are dropped
// (a window destroyed under a request by a window manager that went away is no fault of the
// program's). No X error ends the program. The loss of the connection does: one line on stderr
// and status 2 (x11_connection_lost).
#pragma once
#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace pm {

// The atoms the back end uses, in the order of kX11AtomNames.
enum X11Atom : uint8_t {
    A_UTF8_STRING, A_WM_PROTOCOLS, A_WM_DELETE_WINDOW, A_WM_TAKE_FOCUS, A_NET_WM_PING,
    A_WM_STATE, A_WM_CHANGE_STATE, A_NET_WM_NAME, A_NET_WM_PID, A_NET_WM_ICON,
    A_NET_WM_WINDOW_TYPE, A_NET_WM_WINDOW_TYPE_NORMAL, A_NET_WM_WINDOW_TYPE_DIALOG,
    A_NET_WM_WINDOW_TYPE_SPLASH, A_NET_WM_WINDOW_TYPE_POPUP_MENU, A_NET_WM_STATE,
    A_NET_WM_STATE_MAXIMIZED_VERT, A_NET_WM_STATE_MAXIMIZED_HORZ, A_NET_WM_STATE_HIDDEN,
    A_NET_WM_STATE_SKIP_TASKBAR, A_MOTIF_WM_HINTS, A_NET_ACTIVE_WINDOW, A_NET_WORKAREA,
    A_NET_SUPPORTING_WM_CHECK, A_XdndAware, A_XdndEnter, A_XdndPosition, A_XdndStatus,
    A_XdndLeave, A_XdndDrop, A_XdndTypeList, A_XdndFinished, A_XdndSelection, A_XdndActionCopy, A_TEXT_URI_LIST,
    A_PAGREL_DROP, A_WM_S0,
    kX11AtomCount
};
extern const char* const kX11AtomNames[kX11AtomCount];

struct X11Connection {
    xcb_connection_t* c = nullptr;    // null until opened
    xcb_screen_t* screen = nullptr;   // the default screen
    int screen_number = 0;
    xcb_atom_t atoms[kX11AtomCount] = {};
    bool shm = false;                 // MIT-SHM answers and the server is on this machine
    uint32_t largest_request = 0;     // bytes one request may carry
    uint8_t xkb_event = 0;            // first event code of XKB; 0 without it
    std::string display;              // the display's name, for messages
};

// Opens the display DISPLAY names; false with the line that says why in *why.
bool x11_open(X11Connection& x, std::string* why);
void x11_close(X11Connection& x);
// Whether the checked request failed; its error is freed.
bool x11_check(X11Connection& x, xcb_void_cookie_t cookie);
// Ends the program when the connection is gone (the server exited, was killed or dropped us).
void x11_connection_lost(X11Connection& x);
// Sets a property of 8- or 32-bit fields.
void x11_set_property(X11Connection& x, xcb_window_t window, xcb_atom_t property,
                      xcb_atom_t type, uint8_t format, uint32_t count, const void* data);
// A client message about window to the window manager (sent to the root, as ICCCM and EWMH ask).
void x11_tell_manager(X11Connection& x, xcb_window_t window, xcb_atom_t type, uint32_t d0,
                      uint32_t d1 = 0, uint32_t d2 = 0, uint32_t d3 = 0);
// A 32-bit property's fields (at most max), or none when it is not set or not 32-bit.
size_t x11_get_cardinals(X11Connection& x, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type, uint32_t* out, size_t max);

}  // namespace pm
