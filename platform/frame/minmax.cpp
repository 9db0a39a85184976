// Minimising, maximising and restoring a frame, the system-menu commands that do it, and the
// minimise/maximise buttons at the right of the title bar.
#include <new>

#include "platform/controls/control_draw.h"
#include "platform/controls/press_track.h"
#include "platform/frame/frame_internal.h"
#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"

namespace pm {

namespace {

// Tells the client where the frame is going; the client may still change the place.
void ask_client(FrameData* f, Hwnd frame, WindowPos* pos) {
    // The send is synchronous, so the client's changes to pos are there on return. The client may
    // also destroy the frame, which is why callers fetch their FrameData again.
    pos->window = frame;
    if (f->client != kNoWindow && is_window(f->client))
        send(f->client, Msg::MinMaxFrame, ptr_param(pos), 0);
}

// The origin is the lower left corner, so width and height serve directly as right and top.
Rect screen_area() {
    return Rect{0, 0, system_value(SysValue::ScreenWidth), system_value(SysValue::ScreenHeight)};
}

// Where the frame is to go, as the client is asked about it.
WindowPos place_of(uint32_t flags, const Rect& r) {
    WindowPos pos;
    // The caller's flag tells the client which change is coming; move and size are added because
    // the record carries both a corner and an extent.
    pos.flags = flags | kPosMove | kPosSize;
    pos.x = r.left;
    pos.y = r.bottom;
    pos.width = r.width();
    pos.height = r.height();
    return pos;
}

// Puts a frame that was minimised back on the screen at r.
void unminimize_to(Hwnd frame, FrameData* f, const Rect& r, FrameState state) {
    // The frame is still hidden while it is placed and laid out, and is shown when that is done,
    // so it does not appear at an old place first. The state changes before the move, so that code
    // run by the move or the layout sees the new one.
    frame_destroy_icon(frame);
    f->state = state;
    set_window_pos(frame, kBehindTop, r.left, r.bottom, r.width(), r.height(),
                   kPosMove | kPosSize | kPosZOrder);
    frame_layout(frame);
    show_window(frame, true);
    set_active_window(frame);
}

// The frame goes where the client let it go and takes its new state (maximised or normal).
void move_to(Hwnd frame, FrameData* f, const WindowPos& pos, FrameState state) {
    Rect target = Rect::from_size(pos.x, pos.y, pos.width, pos.height);
    if (f->state == FrameState::Minimized) {
        unminimize_to(frame, f, target, state);
    } else {
        // No z-order flag here: a frame already on the screen keeps its place in the stack, unlike
        // one coming back from its icon.
        f->state = state;
        set_window_pos(frame, kNoWindow, target.left, target.bottom, target.width(),
                       target.height(), kPosMove | kPosSize);
    }
    // The maximise button draws a different glyph when maximised, so it is repainted after the
    // state has changed.
    if (f->min_max != kNoWindow) invalidate(f->min_max, nullptr, false);
    frame_update_sys_menu(frame);
}

}  // namespace

void frame_minimize(Hwnd frame) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || f->state == FrameState::Minimized) return;
    // A move or resize in progress is ended first, before the frame's rectangle is read for
    // restore_rect.
    if (f->track.active) frame_end_track(frame, false);
    WindowPos pos = place_of(kPosMinimize, frame_icon_slot(frame));
    ask_client(f, frame, &pos);
    // The client may have destroyed the frame while it was asked.
    f = frame_data(frame);
    if (f == nullptr) return;
    // From Maximized, restore_rect already holds the earlier normal place and must not be
    // overwritten with the full-screen one.
    if (f->state == FrameState::Normal) f->restore_rect = screen_rect(frame);
    // Has to come before the next line, which overwrites the state it reads.
    f->max_before_min = f->state == FrameState::Maximized;
    f->state = FrameState::Minimized;
    show_window(frame, false);
    frame_create_icon(frame);
    // Done after the icon exists, so that the icon's menu gets its enabled items as well.
    frame_update_sys_menu(frame);
}

void frame_maximize(Hwnd frame) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || f->state == FrameState::Maximized) return;
    if (f->track.active) frame_end_track(frame, false);
    WindowPos pos = place_of(kPosMaximize, screen_area());
    ask_client(f, frame, &pos);
    f = frame_data(frame);
    if (f == nullptr) return;
    // A minimised frame stored its normal place earlier, on being minimised or maximised, so
    // restore_rect is left alone for it.
    if (f->state != FrameState::Minimized) f->restore_rect = screen_rect(frame);
    move_to(frame, f, pos, FrameState::Maximized);
}

// Goes back one step at a time. A frame that was maximised, then minimised, is maximised again by
// the first restore; the second takes it to restore_rect as a normal frame.
void frame_restore(Hwnd frame) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || f->state == FrameState::Normal) return;
    if (f->state == FrameState::Minimized && f->max_before_min) {
        frame_maximize(frame);
        return;
    }
    WindowPos pos = place_of(kPosRestore, f->restore_rect);
    ask_client(f, frame, &pos);
    f = frame_data(frame);
    if (f == nullptr) return;
    move_to(frame, f, pos, FrameState::Normal);
}

// The change is posted as the matching system command, so it has not yet happened when this
// returns. Windows that are not frames are ignored.
void frame_host_state(Hwnd window, bool minimized) {
    if (frame_data(window) == nullptr) return;
    uint16_t command = minimized ? kSysCmdMinimize : kSysCmdRestore;
    post(window, Msg::Command, make_param(command, 0),
         make_param(static_cast<uint16_t>(CommandSource::Menu), 0));
}

void frame_host_maximized(Hwnd window, const Rect& normal) {
    FrameData* f = frame_data(window);
    if (f == nullptr || !(f->flags & kFrameMaxButton) || f->state == FrameState::Maximized) return;
    // Noted before frame_maximize changes the state. The caller's rectangle replaces restore_rect
    // just for a frame that was normal; one coming from its icon keeps the place it had stored. An
    // empty rectangle changes nothing.
    const bool was_normal = f->state == FrameState::Normal;
    frame_maximize(window);
    f = frame_data(window);
    if (f != nullptr && was_normal && f->state == FrameState::Maximized && !normal.empty())
        f->restore_rect = normal;
}

void frame_host_facts(Hwnd window, TopWindow* top) {
    const FrameData* f = frame_data(window);
    if (f == nullptr) return;
    // A minimised frame that will come back maximised is reported as maximised too. For a window
    // that is not a frame, top is left as it was.
    top->maximized = f->state == FrameState::Maximized ||
                     (f->state == FrameState::Minimized && f->max_before_min);
    top->min_size = f->least_size;
}

void frames_follow_screen(int32_t dy) {
    // An open pull-down would be left where the screen's edge pushed it, away from its title: the
    // menu in use ends, as a desktop program's menus close when its window is resized.
    if (Hwnd menu = active_menu(); menu != kNoWindow) menu_end(menu);
    const Rect screen = screen_area();
    for (Hwnd w : children_of(kDesktop)) {
        FrameData* f = frame_data(w);
        if (f == nullptr) continue;
        // Applied in every state: with dy = 120 a stored bottom of 100 becomes 220. The window of
        // a normal frame is not moved here, just its stored place.
        f->restore_rect = offset(f->restore_rect, 0, dy);
        if (f->state == FrameState::Maximized) {
            set_window_pos(w, kNoWindow, screen.left, screen.bottom, screen.width(),
                           screen.height(), kPosMove | kPosSize);
        } else if (f->state == FrameState::Minimized && f->icon_window != kNoWindow) {
            // The icon keeps its horizontal place and takes the height of its slot from
            // frame_icon_slot. The zero sizes are not used, since just the move flag is given.
            Rect icon = window_rect(f->icon_window);
            set_window_pos(f->icon_window, kNoWindow, icon.left, frame_icon_slot(w).bottom, 0, 0,
                           kPosMove);
        }
    }
}

// True means the command was recognised, not that it was carried out: maximising a frame without
// the maximise button does nothing and still returns true.
bool frame_sys_command(Hwnd frame, uint16_t command) {
    FrameData* f = frame_data(frame);
    if (f == nullptr) return false;
    switch (command) {
    case kSysCmdRestore: frame_restore(frame); return true;
    case kSysCmdMinimize:
        if (f->flags & kFrameMinButton) frame_minimize(frame);
        return true;
    case kSysCmdMaximize:
        if (f->flags & kFrameMaxButton) frame_maximize(frame);
        return true;
    case kSysCmdMove:
        // Moving and sizing are refused unless the state is Normal, in step with the items
        // frame_update_sys_menu disables.
        if (f->state == FrameState::Normal)
            frame_begin_track(frame, kTrackMove, Point{}, true);
        return true;
    case kSysCmdSize:
        if (f->state == FrameState::Normal && (f->flags & kFrameSizeBorder))
            frame_begin_track(frame, kTrackRight | kTrackBottom, Point{}, true);
        return true;
    // Sent, not posted, so the frame may be gone on return; nothing here touches it afterwards.
    case kSysCmdClose: send(frame, Msg::Close, 0, 0); return true;
    default: return false;
    }
}

void frame_update_sys_menu(Hwnd frame) {
    FrameData* f = frame_data(frame);
    if (f == nullptr) return;
    const bool normal = f->state == FrameState::Normal;
    struct Rule {
        uint16_t id;
        bool enabled;
    };
    // For a maximised frame this enables Restore and Minimize and disables Move, Size and
    // Maximize. The rules follow the state alone, not the frame's button flags, and Close has
    // none.
    const Rule rules[] = {
        {kSysCmdRestore, !normal},
        {kSysCmdMove, normal},
        {kSysCmdSize, normal},
        {kSysCmdMinimize, f->state != FrameState::Minimized},
        {kSysCmdMaximize, f->state != FrameState::Maximized},
    };
    // A minimised frame has a second menu, the first child of its icon window; both get the same
    // rules. The second slot stays empty without an icon.
    Hwnd menus[] = {f->sys_menu, kNoWindow};
    if (f->icon_window != kNoWindow) {
        std::vector<Hwnd> kids = children_of(f->icon_window);
        if (!kids.empty()) menus[1] = kids.front();
    }
    for (Hwnd menu : menus) {
        if (menu == kNoWindow) continue;
        // The mask is just the disabled bit, so the items' other attributes survive.
        for (const Rule& r : rules)
            set_menu_item_attr(menu, r.id, true, kMenuDisabled, r.enabled ? 0 : kMenuDisabled);
    }
}

// ---- the buttons ----------------------------------------------------------------------------

namespace {

// The two buttons are the parts a press is tracked on.
enum Button : int { kNoButton = 0, kMinimize = 1, kMaximize = 2 };

struct MinMaxData {
    PressTrack press;   // the button that button 1 went down on, and whether it is still over it
};

// Unlike menu_data this checks no class, so w must be a window run by min_max_proc. It gives null
// before Create has stored the record and after Destroy.
MinMaxData* minmax_data(Hwnd w) {
    return static_cast<MinMaxData*>(window_data(w));
}

// A held button is drawn up again while the pointer is off it, and down when it returns.
bool shown_pressed(const MinMaxData& d, Button button) {
    return d.press.part == button && d.press.inside;
}

// The buttons from left to right: minimise (when the frame has it), then maximise.
Button button_at(Hwnd w, Point p) {
    Rect r = client_rect(w);
    if (!r.contains(p)) return kNoButton;
    FrameData* f = frame_data(parent_of(w));
    if (f == nullptr) return kNoButton;
    const bool has_min = (f->flags & kFrameMinButton) != 0;
    const bool has_max = (f->flags & kFrameMaxButton) != 0;
    // Must agree with the split in paint_buttons. At width 40, x = 19 is minimise and x = 20 is
    // maximise; a button that is alone fills the whole window.
    if (has_min && has_max) return p.x < r.width() / 2 ? kMinimize : kMaximize;
    return has_min ? kMinimize : (has_max ? kMaximize : kNoButton);
}

void paint_button(Ps ps, const Rect& r, Button kind, bool pressed, bool restore) {
    draw_bevel(ps, r, pressed);
    // A quarter of the width is left free on all four sides: a 20 by 20 button gets a 10 by 10
    // glyph.
    int32_t inset = r.width() / 4;
    Rect glyph{r.left + inset, r.bottom + inset, r.right - inset, r.top - inset};
    Rgb ink = system_colour(SysColour::ButtonText);
    if (kind == kMinimize) {
        draw_triangle(ps, glyph, 1, ink);
    } else if (restore) {
        // Restore stacks the maximise triangle over the minimise one, each half as tall. With an
        // odd height the division leaves a row free between them: 11 gives two of 5.
        int32_t half = glyph.height() / 2;
        draw_triangle(ps, Rect{glyph.left, glyph.top - half, glyph.right, glyph.top}, 0, ink);
        draw_triangle(ps, Rect{glyph.left, glyph.bottom, glyph.right, glyph.bottom + half}, 1,
                      ink);
    } else {
        draw_triangle(ps, glyph, 0, ink);
    }
}

void paint_buttons(Hwnd w) {
    Rect update;
    Ps ps = begin_paint(w, &update);
    if (ps == nullptr) return;
    gpi_set_rgb_mode(ps);
    Rect r = client_rect(w);
    FrameData* f = frame_data(parent_of(w));
    MinMaxData* d = minmax_data(w);
    // Painting is skipped when either record is missing, but end_paint still runs to match
    // begin_paint.
    if (f != nullptr && d != nullptr) {
        const bool has_min = (f->flags & kFrameMinButton) != 0;
        const bool has_max = (f->flags & kFrameMaxButton) != 0;
        // With both buttons the split is the middle; with one it moves to the far edge, so that
        // button gets the full width. At width 41 minimise gets 20 and maximise 21.
        int32_t split = has_min && has_max ? r.width() / 2 : (has_min ? r.right : r.left);
        if (has_min)
            paint_button(ps, Rect{r.left, r.bottom, split, r.top}, kMinimize,
                         shown_pressed(*d, kMinimize), false);
        if (has_max)
            paint_button(ps, Rect{split, r.bottom, r.right, r.top}, kMaximize,
                         shown_pressed(*d, kMaximize),
                         f->state == FrameState::Maximized);
    }
    end_paint(ps);
}

void on_down(Hwnd w, MinMaxData* d, Point p) {
    // The press lands on this child window, so the frame has to be activated explicitly.
    set_active_window(parent_of(w));
    press_begin(w, &d->press, button_at(w, p));
}

void on_up(Hwnd w, MinMaxData* d, Point p) {
    int pressed = press_end(w, &d->press, button_at(w, p));
    if (pressed == kNoButton) return;
    Hwnd frame = parent_of(w);
    FrameData* f = frame_data(frame);
    if (f == nullptr) return;
    uint16_t cmd = kSysCmdMinimize;
    // The state is read at release, so the same button either maximises or restores. The command
    // is posted and runs after this handler has returned.
    if (pressed == kMaximize)
        cmd = f->state == FrameState::Maximized ? kSysCmdRestore : kSysCmdMaximize;
    post(frame, Msg::Command, make_param(cmd, 0),
         make_param(static_cast<uint16_t>(CommandSource::PushButton), 0));
}

}  // namespace

Result min_max_proc(Hwnd w, MsgId msg, Param p1, Param p2) {
    MinMaxData* d = minmax_data(w);
    switch (msg) {
    case Msg::Create: {
        auto* data = new (std::nothrow) MinMaxData;
        // A failed allocation is stored as null and reported with 1; the handlers below test d for
        // that reason.
        set_window_data(w, data);
        return data == nullptr ? 1 : 0;
    }
    case Msg::Destroy:
        // The pointer is cleared before the record is freed, so a later message finds null and not
        // freed memory.
        set_window_data(w, nullptr);
        delete d;
        return 0;
    case Msg::Paint: paint_buttons(w); return 0;
    // The second press of a quick pair arrives as a double click and is handled like the first, so
    // fast clicking loses none.
    case Msg::Button1Down: case Msg::Button1DblClk:
        if (d != nullptr) on_down(w, d, mouse_point(p1));
        return 1;
    case Msg::MouseMove:
        if (d != nullptr) press_move(w, &d->press, button_at(w, mouse_point(p1)));
        return 1;
    case Msg::Button1Up:
        if (d != nullptr) on_up(w, d, mouse_point(p1));
        return 1;
    case Msg::CaptureLost:
        // Losing the capture drops the press without posting a command.
        if (d != nullptr) press_cancel(w, &d->press);
        return 0;
    case Msg::Size: case Msg::SysColorChange: invalidate(w, nullptr, false); return 0;
    default: return default_window_proc(w, msg, p1, p2);
    }
}

}  // namespace pm
