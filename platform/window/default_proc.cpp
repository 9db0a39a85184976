// What a window does with the messages its own procedure leaves alone, and the desktop window.
#include "platform/gpi/gpi.h"
#include "platform/window/state.h"

namespace pm {

namespace {

constexpr const char* kDesktopClass = "#desktop";

void paint_background(Hwnd window, Rgb colour) {
    Rect update;
    Ps ps = begin_paint(window, &update);
    if (!ps) return;
    gpi_fill_rect(ps, update, colour);
    end_paint(ps);
}

Result desktop_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    if (msg != Msg::Paint) return default_window_proc(window, msg, p1, p2);
    Rect update;
    Ps ps = begin_paint(window, &update);
    if (!ps) return 0;
    gpi_fill_rect(ps, update, system_colour(SysColour::Desktop));
    if (DesktopPainter painter = ws().desktop_painter) painter(ps, update);
    end_paint(ps);
    // Without a picture the screen is filled in the desktop colour (a new one, perhaps) there.
    mark_screen_dirty(update);
    return 0;
}

}  // namespace

void register_desktop_class() { register_class(kDesktopClass, desktop_proc, 0); }

void set_desktop_painter(DesktopPainter painter) {
    ws().desktop_painter = painter;
    if (WindowRecord* desktop = find_window(kDesktop)) {
        if (painter)
            give_picture(*desktop);
        else
            desktop->picture.reset();
    }
    invalidate(kDesktop, nullptr, false);
}

// Unhandled keys go up to the parent, as far as the top-level window; Close ends the program;
// a paint message erases the area in the window background colour.
Result default_window_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::Paint: paint_background(window, system_colour(SysColour::WindowBackground)); return 0;
    case Msg::Close: post_quit(); return 0;
    case Msg::Char: {
        Hwnd parent = parent_of(window);
        if (parent == kNoWindow || parent == kDesktop) return 0;
        return send(parent, msg, p1, p2);
    }
    default: return 0;
    }
}

}  // namespace pm
