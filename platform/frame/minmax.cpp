// Minimising, maximising and restoring a frame, the system-menu commands that do it, and the
// minimise/maximise buttons at the right of the title bar.
#include <new>

#include "platform/frame/frame_internal.h"
#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"

namespace pm {

namespace {

// Tells the client where the frame is going; the client may still change the place.
void ask_client(FrameData* f, Hwnd frame, WindowPos* pos) {
    pos->window = frame;
    if (f->client != kNoWindow && is_window(f->client))
        send(f->client, Msg::MinMaxFrame, ptr_param(pos), 0);
}

Rect screen_area() {
    return Rect{0, 0, system_value(SysValue::ScreenWidth), system_value(SysValue::ScreenHeight)};
}

// Puts a frame that was minimised back on the screen at r.
void unminimize_to(Hwnd frame, FrameData* f, const Rect& r, FrameState state) {
    frame_destroy_icon(frame);
    f->state = state;
    set_window_pos(frame, kBehindTop, r.left, r.bottom, r.width(), r.height(),
                   kPosMove | kPosSize | kPosZOrder);
    frame_layout(frame);
    show_window(frame, true);
    set_active_window(frame);
}

}  // namespace

void frame_minimize(Hwnd frame) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || f->state == FrameState::Minimized) return;
    if (f->track.active) frame_end_track(frame, false);
    Rect slot = frame_icon_slot(frame);
    WindowPos pos;
    pos.flags = kPosMinimize | kPosMove | kPosSize;
    pos.x = slot.left;
    pos.y = slot.bottom;
    pos.width = slot.width();
    pos.height = slot.height();
    ask_client(f, frame, &pos);
    f = frame_data(frame);
    if (f == nullptr) return;
    if (f->state == FrameState::Normal) f->restore_rect = screen_rect(frame);
    f->max_before_min = f->state == FrameState::Maximized;
    f->state = FrameState::Minimized;
    show_window(frame, false);
    frame_create_icon(frame);
    frame_update_sys_menu(frame);
}

void frame_maximize(Hwnd frame) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || f->state == FrameState::Maximized) return;
    if (f->track.active) frame_end_track(frame, false);
    Rect screen = screen_area();
    WindowPos pos;
    pos.flags = kPosMaximize | kPosMove | kPosSize;
    pos.x = screen.left;
    pos.y = screen.bottom;
    pos.width = screen.width();
    pos.height = screen.height();
    ask_client(f, frame, &pos);
    f = frame_data(frame);
    if (f == nullptr) return;
    Rect target = Rect::from_size(pos.x, pos.y, pos.width, pos.height);
    if (f->state == FrameState::Minimized) {
        unminimize_to(frame, f, target, FrameState::Maximized);
    } else {
        f->restore_rect = screen_rect(frame);
        f->state = FrameState::Maximized;
        set_window_pos(frame, kNoWindow, target.left, target.bottom, target.width(),
                       target.height(), kPosMove | kPosSize);
    }
    if (f->min_max != kNoWindow) invalidate(f->min_max, nullptr, false);
    frame_update_sys_menu(frame);
}

void frame_restore(Hwnd frame) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || f->state == FrameState::Normal) return;
    if (f->state == FrameState::Minimized && f->max_before_min) {
        frame_maximize(frame);
        return;
    }
    WindowPos pos;
    pos.flags = kPosRestore | kPosMove | kPosSize;
    pos.x = f->restore_rect.left;
    pos.y = f->restore_rect.bottom;
    pos.width = f->restore_rect.width();
    pos.height = f->restore_rect.height();
    ask_client(f, frame, &pos);
    f = frame_data(frame);
    if (f == nullptr) return;
    Rect target = Rect::from_size(pos.x, pos.y, pos.width, pos.height);
    if (f->state == FrameState::Minimized) {
        unminimize_to(frame, f, target, FrameState::Normal);
    } else {
        f->state = FrameState::Normal;
        set_window_pos(frame, kNoWindow, target.left, target.bottom, target.width(),
                       target.height(), kPosMove | kPosSize);
    }
    if (f->min_max != kNoWindow) invalidate(f->min_max, nullptr, false);
    frame_update_sys_menu(frame);
}

void frames_follow_screen(int32_t dy) {
    const Rect screen = screen_area();
    for (Hwnd w : children_of(kDesktop)) {
        FrameData* f = frame_data(w);
        if (f == nullptr) continue;
        f->restore_rect = offset(f->restore_rect, 0, dy);
        if (f->state == FrameState::Maximized) {
            set_window_pos(w, kNoWindow, screen.left, screen.bottom, screen.width(),
                           screen.height(), kPosMove | kPosSize);
        } else if (f->state == FrameState::Minimized && f->icon_window != kNoWindow) {
            Rect icon = window_rect(f->icon_window);
            set_window_pos(f->icon_window, kNoWindow, icon.left, frame_icon_slot(w).bottom, 0, 0,
                           kPosMove);
        }
    }
}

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
        if (f->state == FrameState::Normal)
            frame_begin_track(frame, kTrackMove, Point{}, true);
        return true;
    case kSysCmdSize:
        if (f->state == FrameState::Normal && (f->flags & kFrameSizeBorder))
            frame_begin_track(frame, kTrackRight | kTrackBottom, Point{}, true);
        return true;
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
    const Rule rules[] = {
        {kSysCmdRestore, !normal},
        {kSysCmdMove, normal},
        {kSysCmdSize, normal},
        {kSysCmdMinimize, f->state != FrameState::Minimized},
        {kSysCmdMaximize, f->state != FrameState::Maximized},
    };
    Hwnd menus[] = {f->sys_menu, kNoWindow};
    if (f->icon_window != kNoWindow) {
        std::vector<Hwnd> kids = children_of(f->icon_window);
        if (!kids.empty()) menus[1] = kids.front();
    }
    for (Hwnd menu : menus) {
        if (menu == kNoWindow) continue;
        for (const Rule& r : rules)
            set_menu_item_attr(menu, r.id, true, kMenuDisabled, r.enabled ? 0 : kMenuDisabled);
    }
}

// ---- the buttons ----------------------------------------------------------------------------

namespace {

enum class Button : uint8_t { None, Minimize, Maximize };

struct MinMaxData {
    Button pressed = Button::None;   // the button that button 1 went down on
    bool inside = false;             // the pointer is still over it
};

MinMaxData* minmax_data(Hwnd w) {
    return static_cast<MinMaxData*>(window_data(w));
}

// The buttons from left to right: minimise (when the frame has it), then maximise.
Button button_at(Hwnd w, Point p) {
    Rect r = client_rect(w);
    if (!r.contains(p)) return Button::None;
    FrameData* f = frame_data(parent_of(w));
    if (f == nullptr) return Button::None;
    const bool has_min = (f->flags & kFrameMinButton) != 0;
    const bool has_max = (f->flags & kFrameMaxButton) != 0;
    if (has_min && has_max) return p.x < r.width() / 2 ? Button::Minimize : Button::Maximize;
    return has_min ? Button::Minimize : (has_max ? Button::Maximize : Button::None);
}

void paint_button(Ps ps, const Rect& r, Button kind, bool pressed, bool restore) {
    draw_bevel(ps, r, pressed);
    int32_t inset = r.width() / 4;
    Rect glyph{r.left + inset, r.bottom + inset, r.right - inset, r.top - inset};
    Rgb ink = system_colour(SysColour::ButtonText);
    if (kind == Button::Minimize) {
        draw_triangle(ps, glyph, 1, ink);
    } else if (restore) {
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
    if (f != nullptr && d != nullptr) {
        const bool has_min = (f->flags & kFrameMinButton) != 0;
        const bool has_max = (f->flags & kFrameMaxButton) != 0;
        int32_t split = has_min && has_max ? r.width() / 2 : (has_min ? r.right : r.left);
        if (has_min)
            paint_button(ps, Rect{r.left, r.bottom, split, r.top}, Button::Minimize,
                         d->pressed == Button::Minimize && d->inside, false);
        if (has_max)
            paint_button(ps, Rect{split, r.bottom, r.right, r.top}, Button::Maximize,
                         d->pressed == Button::Maximize && d->inside,
                         f->state == FrameState::Maximized);
    }
    end_paint(ps);
}

Point mouse_point(Param p1) {
    return Point{static_cast<int16_t>(param_low(p1)), static_cast<int16_t>(param_high(p1))};
}

void on_up(Hwnd w, MinMaxData* d, Point p) {
    if (d->pressed == Button::None) return;
    Button pressed = d->pressed;
    d->pressed = Button::None;
    if (capture_window() == w) set_capture(kNoWindow);
    invalidate(w, nullptr, false);
    if (button_at(w, p) != pressed) return;
    Hwnd frame = parent_of(w);
    FrameData* f = frame_data(frame);
    if (f == nullptr) return;
    uint16_t cmd = kSysCmdMinimize;
    if (pressed == Button::Maximize)
        cmd = f->state == FrameState::Maximized ? kSysCmdRestore : kSysCmdMaximize;
    post(frame, Msg::Command, make_param(cmd, 0),
         make_param(static_cast<uint16_t>(CommandSource::PushButton), 0));
}

Result min_max_proc(Hwnd w, MsgId msg, Param p1, Param p2) {
    MinMaxData* d = minmax_data(w);
    switch (msg) {
    case Msg::Create: {
        auto* data = new (std::nothrow) MinMaxData;
        set_window_data(w, data);
        return data == nullptr ? 1 : 0;
    }
    case Msg::Destroy:
        set_window_data(w, nullptr);
        delete d;
        return 0;
    case Msg::Paint: paint_buttons(w); return 0;
    case Msg::Button1Down: case Msg::Button1DblClk:
        if (d == nullptr) return 1;
        set_active_window(parent_of(w));
        d->pressed = button_at(w, mouse_point(p1));
        d->inside = d->pressed != Button::None;
        if (d->pressed != Button::None) set_capture(w);
        invalidate(w, nullptr, false);
        return 1;
    case Msg::MouseMove:
        if (d != nullptr && d->pressed != Button::None) {
            bool inside = button_at(w, mouse_point(p1)) == d->pressed;
            if (inside != d->inside) {
                d->inside = inside;
                invalidate(w, nullptr, false);
            }
        }
        return 1;
    case Msg::Button1Up:
        if (d != nullptr) on_up(w, d, mouse_point(p1));
        return 1;
    case Msg::CaptureLost:
        if (d != nullptr && d->pressed != Button::None) {
            d->pressed = Button::None;
            invalidate(w, nullptr, false);
        }
        return 0;
    case Msg::Size: case Msg::SysColorChange: invalidate(w, nullptr, false); return 0;
    default: return default_window_proc(w, msg, p1, p2);
    }
}

}  // namespace

void register_min_max_class() {
    register_class(kMinMaxClass, min_max_proc, 0);
}

}  // namespace pm
