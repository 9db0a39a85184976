// Moving a frame by its title bar and sizing it by its border, with the mouse; and, from the
// system menu's Move and Size, with the arrow keys (Enter keeps the new place, Esc goes back).
// The frame never gets smaller than its title bar and menu bar need.
#include <algorithm>

#include "platform/frame/frame_internal.h"

namespace pm {

namespace {

constexpr int32_t kKeyStep = 8;   // pixels an arrow key moves an edge

int32_t min_width(const FrameData* f) {
    const int32_t t = title_bar_height();
    int32_t w = 2 * frame_border_width(f->flags) + 2 * t;
    if (f->sys_menu != kNoWindow) w += t;
    if (f->flags & kFrameMinButton) w += t;
    if (f->flags & kFrameMaxButton) w += t;
    return w;
}

// The title bar and every line the menu bar needs at this width.
int32_t min_height(const FrameData* f, int32_t width) {
    const int32_t b = frame_border_width(f->flags);
    int32_t h = 2 * b + 2;
    if (f->flags & (kFrameTitleBar | kFrameSysMenu | kFrameMinMax)) h += title_bar_height();
    if (f->menu != kNoWindow) h += menu_bar_height() * menu_bar_lines(f->menu, width - 2 * b);
    return h;
}

}  // namespace

Point frame_min_size(const FrameData* f, int32_t width) {
    const int32_t min_w = min_width(f);
    return Point{min_w, min_height(f, std::max(width, min_w))};
}

namespace {

Rect keep_min_size(const FrameData* f, Rect r) {
    const uint32_t edges = f->track.edges;
    if (edges == kTrackMove) return r;
    const int32_t min_w = min_width(f);
    if (r.width() < min_w) {
        if (edges & kTrackLeft) r.left = r.right - min_w;
        else r.right = r.left + min_w;
    }
    const int32_t min_h = min_height(f, r.width());
    if (r.height() < min_h) {
        if (edges & kTrackBottom) r.bottom = r.top - min_h;
        else r.top = r.bottom + min_h;
    }
    return r;
}

void apply(Hwnd frame, FrameData* f, Rect r) {
    r = keep_min_size(f, r);
    f->track.current = r;
    Rect now = screen_rect(frame);
    Point origin = map_point(parent_of(frame), kDesktop, Point{0, 0});
    if (now.left == r.left && now.bottom == r.bottom && now.width() == r.width() &&
        now.height() == r.height())
        return;
    set_window_pos(frame, kNoWindow, r.left - origin.x, r.bottom - origin.y, r.width(),
                   r.height(), kPosMove | kPosSize);
}

// The old system's pointer never leaves the screen, and so neither does a drag: a host's pointer
// beyond it (a screen smaller than the display, or outside the desktop's window) counts at its
// edge.
Point on_screen(Point p) {
    return Point{std::clamp(p.x, 0, std::max(system_value(SysValue::ScreenWidth) - 1, 0)),
                 std::clamp(p.y, 0, std::max(system_value(SysValue::ScreenHeight) - 1, 0))};
}

Rect moved_edges(const Rect& start, uint32_t edges, int32_t dx, int32_t dy) {
    Rect r = start;
    if (edges & kTrackLeft) r.left += dx;
    if (edges & kTrackRight) r.right += dx;
    if (edges & kTrackBottom) r.bottom += dy;
    if (edges & kTrackTop) r.top += dy;
    return r;
}

}  // namespace

void frame_begin_track(Hwnd frame, uint32_t edges, Point screen_anchor, bool keyboard) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || f->state != FrameState::Normal || edges == 0) return;
    if (frame_memory().keyboard_frame != kNoWindow && frame_memory().keyboard_frame != frame)
        frame_end_track(frame_memory().keyboard_frame, true);
    FrameTrack& t = f->track;
    t.active = true;
    t.keyboard = keyboard;
    t.have_anchor = !keyboard;
    t.edges = edges;
    t.anchor = screen_anchor;
    t.start = screen_rect(frame);
    t.current = t.start;
    set_capture(frame);
    if (keyboard) frame_memory().keyboard_frame = frame;
    set_pointer(edges == kTrackMove ? Pointer::Move : pointer_for_edges(edges));
}

bool frame_track_mouse(Hwnd frame, MsgId msg, Point screen) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || !f->track.active) return false;
    FrameTrack& t = f->track;
    screen = on_screen(screen);
    if (msg == Msg::MouseMove) {
        if (!t.have_anchor) {
            // From the keyboard the pointer counts from where it is first seen.
            t.anchor = screen;
            t.have_anchor = true;
            t.start = t.current;
            return true;
        }
        apply(frame, f, moved_edges(t.start, t.edges, screen.x - t.anchor.x, screen.y - t.anchor.y));
        return true;
    }
    if (msg == Msg::Button1Up || (msg == Msg::Button1Down && t.keyboard)) {
        if (t.have_anchor)
            apply(frame, f,
                  moved_edges(t.start, t.edges, screen.x - t.anchor.x, screen.y - t.anchor.y));
        frame_end_track(frame, true);
    }
    return true;
}

bool frame_track_key(Hwnd frame, uint16_t flags, uint16_t vkey) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || !f->track.active) return false;
    if (flags & kKeyUp) return true;
    FrameTrack& t = f->track;
    int32_t dx = 0, dy = 0;
    switch (vkey) {
    case VK_LEFT: dx = -kKeyStep; break;
    case VK_RIGHT: dx = kKeyStep; break;
    case VK_UP: dy = kKeyStep; break;
    case VK_DOWN: dy = -kKeyStep; break;
    case VK_ENTER: case VK_NEWLINE: frame_end_track(frame, true); return true;
    case VK_ESC: frame_end_track(frame, false); return true;
    default: return true;
    }
    // Sizing by keys moves the right and bottom edges: Right and Down make the frame bigger.
    apply(frame, f, moved_edges(t.current, t.edges, dx, dy));
    if (t.have_anchor) {
        // Pointer movement continues from the new place.
        t.start = t.current;
        t.have_anchor = false;
    }
    return true;
}

void frame_end_track(Hwnd frame, bool accept) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || !f->track.active) return;
    f->track.active = false;
    if (frame_memory().keyboard_frame == frame) frame_memory().keyboard_frame = kNoWindow;
    if (capture_window() == frame) set_capture(kNoWindow);
    set_pointer(Pointer::Arrow);
    if (!accept) {
        Rect r = f->track.start;
        f->track.edges = kTrackMove;
        apply(frame, f, r);
    }
    if (f->state == FrameState::Normal) f->restore_rect = screen_rect(frame);
}

bool frame_host_sized(Hwnd frame, int32_t width, int32_t height) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || !(f->flags & kFrameSizeBorder) || f->state != FrameState::Normal ||
        f->track.active)
        return false;
    const Rect now = screen_rect(frame);
    // As if the user had dragged the bottom right corner there.
    f->track.edges = kTrackRight | kTrackBottom;
    apply(frame, f, Rect{now.left, now.top - std::max(height, 1), now.left + std::max(width, 1),
                         now.top});
    f->restore_rect = screen_rect(frame);
    return true;
}

Hwnd keyboard_tracking_frame() {
    Hwnd& frame = frame_memory().keyboard_frame;
    if (frame != kNoWindow && frame_data(frame) == nullptr) frame = kNoWindow;
    return frame;
}

uint32_t frame_border_hit(Hwnd frame, Point p) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || !(f->flags & kFrameSizeBorder) || f->state != FrameState::Normal) return 0;
    Rect r = client_rect(frame);
    if (!r.contains(p)) return 0;
    const int32_t b = frame_border_width(f->flags);
    uint32_t edges = 0;
    if (p.x < r.left + b) edges |= kTrackLeft;
    else if (p.x >= r.right - b) edges |= kTrackRight;
    if (p.y < r.bottom + b) edges |= kTrackBottom;
    else if (p.y >= r.top - b) edges |= kTrackTop;
    if (edges == 0) return 0;
    // Near a corner the border sizes both ways.
    const int32_t corner = title_bar_height();
    if (edges & (kTrackLeft | kTrackRight)) {
        if (p.y < r.bottom + corner) edges |= kTrackBottom;
        else if (p.y >= r.top - corner) edges |= kTrackTop;
    }
    if (edges & (kTrackBottom | kTrackTop)) {
        if (p.x < r.left + corner) edges |= kTrackLeft;
        else if (p.x >= r.right - corner) edges |= kTrackRight;
    }
    return edges;
}

Pointer pointer_for_edges(uint32_t edges) {
    const bool horizontal = (edges & (kTrackLeft | kTrackRight)) != 0;
    const bool vertical = (edges & (kTrackBottom | kTrackTop)) != 0;
    if (horizontal && vertical) return Pointer::SizeDiagonal;
    if (horizontal) return Pointer::SizeHorizontal;
    if (vertical) return Pointer::SizeVertical;
    return Pointer::Arrow;
}

}  // namespace pm
