// The scroll bar: a range, a thumb, two arrows and the shaft between them. Arrows and shaft
// clicks notify at once and again while the button stays down; the thumb can be dragged. Every
// notification goes to the owner (the frame, which hands it to its client) as Msg::VScroll or
// Msg::HScroll. A disabled bar draws greyed, without a thumb, and tells nobody anything.
#include <new>

#include "platform/controls/classes.h"
#include "platform/controls/control_draw.h"
#include "platform/controls/controls.h"
#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"
#include "platform/window/record_proc.h"

namespace pm {

namespace {

constexpr uint32_t kRepeatTimer = 1;
constexpr uint32_t kRepeatDelayMs = 350;    // before an arrow or the shaft starts repeating
constexpr uint32_t kRepeatPeriodMs = 60;
constexpr int32_t kThumbBevel = 2;          // the thumb's raised edge, inside its outline

enum class Part : uint8_t { None, ArrowBack, ArrowForward, PageBack, PageForward, Thumb };

struct ScrollBarData {
    bool vertical = false;          // the bar's first value is at its top
    int16_t first = 0;              // the range
    int16_t last = 0;
    int16_t pos = 0;                // the thumb position
    uint16_t visible = 0;           // thumb proportion: visible of total (total 0: fixed size)
    uint16_t total = 0;
    Part pressed = Part::None;      // the part button 1 went down on
    Point pointer;                  // last pointer position while pressed (window coordinates)
    int32_t grab = 0;               // pointer distance from the thumb's start while dragging
    int16_t track_pos = 0;          // the position shown while the thumb is dragged
    bool repeating = false;         // the first repeat delay has passed
};

ScrollBarData* bar_data(Hwnd bar) {
    return static_cast<ScrollBarData*>(window_data(bar));
}

// ---- geometry along the bar: 0 is the end that shows the first value ------------------------

struct Geometry {
    int32_t length = 0;       // along the bar
    int32_t arrow = 0;        // each arrow's length
    int32_t shaft_start = 0;  // after the back arrow
    int32_t shaft_end = 0;    // before the forward arrow
    int32_t thumb_start = 0;
    int32_t thumb_length = 0;
};

int32_t along(const ScrollBarData* d, const Rect& client, Point p) {
    return d->vertical ? client.top - 1 - p.y : p.x;
}

Geometry geometry(Hwnd bar, const ScrollBarData* d, int16_t pos) {
    Rect client = client_rect(bar);
    Geometry g;
    g.length = d->vertical ? client.height() : client.width();
    int32_t thickness = d->vertical ? client.width() : client.height();
    g.arrow = thickness;
    if (2 * g.arrow > g.length) g.arrow = g.length / 2;
    g.shaft_start = g.arrow;
    g.shaft_end = g.length - g.arrow;
    int32_t shaft = g.shaft_end - g.shaft_start;
    // A proportional thumb is never shorter than the bar is thick, so it can always be grabbed.
    int32_t thumb = thickness;
    if (d->total > 0) {
        thumb = d->visible >= d->total ? shaft
                                       : static_cast<int32_t>(int64_t{shaft} * d->visible / d->total);
        if (thumb < thickness) thumb = thickness;
    }
    if (thumb > shaft) thumb = shaft;
    if (thumb < 0) thumb = 0;
    g.thumb_length = thumb;
    int32_t room = shaft - thumb;
    int32_t span = int32_t{d->last} - d->first;
    int32_t offset = 0;
    if (span > 0) {
        int32_t rel = int32_t{pos} - d->first;
        if (rel < 0) rel = 0;
        if (rel > span) rel = span;
        offset = static_cast<int32_t>((int64_t{rel} * room + span / 2) / span);
    }
    g.thumb_start = g.shaft_start + offset;
    return g;
}

// The part under an along-the-bar coordinate.
Part part_at(Hwnd bar, const ScrollBarData* d, Point p) {
    Rect client = client_rect(bar);
    if (!client.contains(p)) return Part::None;
    Geometry g = geometry(bar, d, d->pos);
    int32_t a = along(d, client, p);
    if (a < g.shaft_start) return Part::ArrowBack;
    if (a >= g.shaft_end) return Part::ArrowForward;
    if (a < g.thumb_start) return Part::PageBack;
    if (a >= g.thumb_start + g.thumb_length) return Part::PageForward;
    return Part::Thumb;
}

// A rectangle in window coordinates from a stretch along the bar.
Rect stretch(const ScrollBarData* d, const Rect& client, int32_t from, int32_t to) {
    if (d->vertical) return Rect{client.left, client.top - to, client.right, client.top - from};
    return Rect{client.left + from, client.bottom, client.left + to, client.top};
}

// ---- notifications --------------------------------------------------------------------------

void notify(Hwnd bar, ScrollBarData* d, uint16_t code, int16_t pos) {
    if (!is_enabled(bar)) return;
    Hwnd target = owner_of(bar);
    if (target == kNoWindow) target = parent_of(bar);
    send(target, d->vertical ? Msg::VScroll : Msg::HScroll,
         make_param(static_cast<uint16_t>(window_id(bar)), 0),
         make_param(static_cast<uint16_t>(pos), code));
}

uint16_t code_of(Part part) {
    switch (part) {
    case Part::ArrowBack: return SB_LINEUP;
    case Part::ArrowForward: return SB_LINEDOWN;
    case Part::PageBack: return SB_PAGEUP;
    case Part::PageForward: return SB_PAGEDOWN;
    default: return 0;
    }
}

// ---- painting -------------------------------------------------------------------------------

void paint_arrow(Ps ps, const Rect& r, int direction, bool pressed, bool enabled) {
    draw_bevel(ps, r, pressed);
    int32_t inset = r.width() < r.height() ? r.width() / 4 : r.height() / 4;
    Rect glyph{r.left + inset, r.bottom + inset, r.right - inset, r.top - inset};
    draw_triangle(ps, glyph, direction,
                  enabled ? system_colour(SysColour::ButtonText)
                          : system_colour(SysColour::MenuDisabledText));
}

// The thumb is a block raised out of the shaft: a dark outline, then light top and left edges
// and dark bottom and right ones around its face, so it cannot be taken for an arrow button.
void paint_thumb(Ps ps, const Rect& r) {
    if (r.empty()) return;
    gpi_fill_rect(ps, r, system_colour(SysColour::ButtonFace));
    gpi_frame_rect(ps, r, system_colour(SysColour::FrameBorder));
    gpi_bevel(ps, Rect{r.left + 1, r.bottom + 1, r.right - 1, r.top - 1},
              system_colour(SysColour::ButtonLight), system_colour(SysColour::ButtonDark),
              kThumbBevel);
}

void paint_bar(Hwnd bar, ScrollBarData* d) {
    Rect update;
    Ps ps = begin_paint(bar, &update);
    if (ps == nullptr) return;
    gpi_set_rgb_mode(ps);
    Rect client = client_rect(bar);
    const bool enabled = is_enabled(bar);
    const bool dragging = d->pressed == Part::Thumb;
    Geometry g = geometry(bar, d, dragging ? d->track_pos : d->pos);
    gpi_fill_rect(ps, client, system_colour(SysColour::ScrollBar));
    if (enabled && (d->pressed == Part::PageBack || d->pressed == Part::PageForward) &&
        part_at(bar, d, d->pointer) == d->pressed) {
        Rect pressed = d->pressed == Part::PageBack
                           ? stretch(d, client, g.shaft_start, g.thumb_start)
                           : stretch(d, client, g.thumb_start + g.thumb_length, g.shaft_end);
        gpi_fill_rect(ps, pressed, system_colour(SysColour::ButtonDark));
    }
    const bool back_down = d->pressed == Part::ArrowBack && part_at(bar, d, d->pointer) == Part::ArrowBack;
    const bool fwd_down = d->pressed == Part::ArrowForward &&
                          part_at(bar, d, d->pointer) == Part::ArrowForward;
    paint_arrow(ps, stretch(d, client, 0, g.arrow), d->vertical ? 0 : 2, back_down, enabled);
    paint_arrow(ps, stretch(d, client, g.length - g.arrow, g.length), d->vertical ? 1 : 3,
                fwd_down, enabled);
    if (enabled && g.thumb_length > 0)
        paint_thumb(ps, stretch(d, client, g.thumb_start, g.thumb_start + g.thumb_length));
    gpi_frame_rect(ps, client, system_colour(SysColour::FrameBorder));
    end_paint(ps);
}

// A thumb that moves changes only where it was and where it is now (a page key on a tall bar
// repaints two thumbs, not the whole shaft). A pressed shaft is drawn up to the thumb, so while
// one is held the whole bar is repainted.
void invalidate_thumb_move(Hwnd bar, const ScrollBarData* d, int16_t from, int16_t to) {
    if (d->pressed == Part::PageBack || d->pressed == Part::PageForward || !is_enabled(bar)) {
        invalidate(bar, nullptr, false);
        return;
    }
    const Rect client = client_rect(bar);
    const Geometry a = geometry(bar, d, from), b = geometry(bar, d, to);
    const Rect was = stretch(d, client, a.thumb_start, a.thumb_start + a.thumb_length);
    const Rect now = stretch(d, client, b.thumb_start, b.thumb_start + b.thumb_length);
    invalidate(bar, &was, false);
    invalidate(bar, &now, false);
}

// ---- the mouse ------------------------------------------------------------------------------

// The position a dragged thumb stands for when its start is at along-the-bar coordinate a.
int16_t position_for_thumb(const ScrollBarData* d, const Geometry& g, int32_t start) {
    int32_t room = g.shaft_end - g.shaft_start - g.thumb_length;
    int32_t span = int32_t{d->last} - d->first;
    if (room <= 0 || span <= 0) return d->first;
    int32_t offset = start - g.shaft_start;
    if (offset < 0) offset = 0;
    if (offset > room) offset = room;
    return static_cast<int16_t>(d->first + (int64_t{offset} * span + room / 2) / room);
}

void on_button_down(Hwnd bar, ScrollBarData* d, Point p) {
    if (!is_enabled(bar)) return;
    Part part = part_at(bar, d, p);
    if (part == Part::None) return;
    d->pressed = part;
    d->pointer = p;
    d->repeating = false;
    set_capture(bar);
    if (part == Part::Thumb) {
        Geometry g = geometry(bar, d, d->pos);
        d->grab = along(d, client_rect(bar), p) - g.thumb_start;
        d->track_pos = d->pos;
    } else {
        notify(bar, d, code_of(part), d->pos);
        start_timer(bar, kRepeatTimer, kRepeatDelayMs);
    }
    invalidate(bar, nullptr, false);
}

void drag_to(Hwnd bar, ScrollBarData* d, Point p) {
    Geometry g = geometry(bar, d, d->pos);
    int16_t pos = position_for_thumb(d, g, along(d, client_rect(bar), p) - d->grab);
    if (pos == d->track_pos) return;
    const int16_t was = d->track_pos;
    d->track_pos = pos;
    invalidate_thumb_move(bar, d, was, pos);
    notify(bar, d, SB_SLIDERTRACK, pos);
}

void on_mouse_move(Hwnd bar, ScrollBarData* d, Point p) {
    if (d->pressed == Part::None) {
        set_pointer(Pointer::Arrow);
        return;
    }
    const bool was_inside = part_at(bar, d, d->pointer) == d->pressed;
    d->pointer = p;
    if (d->pressed == Part::Thumb) {
        drag_to(bar, d, p);
        return;
    }
    if (was_inside != (part_at(bar, d, p) == d->pressed)) invalidate(bar, nullptr, false);
}

void end_press(Hwnd bar, ScrollBarData* d) {
    stop_timer(bar, kRepeatTimer);
    d->pressed = Part::None;
    d->repeating = false;
    if (capture_window() == bar) set_capture(kNoWindow);
    invalidate(bar, nullptr, false);
}

// The owner may destroy the bar when it hears of the drag or the release, so the record is
// looked up again after each notification.
void on_button_up(Hwnd bar, ScrollBarData* d, Point p) {
    if (d->pressed == Part::None) return;
    const Part part = d->pressed;
    if (part == Part::Thumb) {
        drag_to(bar, d, p);
        d = bar_data(bar);
        if (d == nullptr) return;
    }
    const int16_t released_at = d->track_pos;
    end_press(bar, d);
    if (part == Part::Thumb) {
        notify(bar, d, SB_SLIDERPOSITION, released_at);
        d = bar_data(bar);
        if (d == nullptr) return;
    }
    notify(bar, d, SB_ENDSCROLL, d->pos);
}

void on_timer(Hwnd bar, ScrollBarData* d) {
    if (d->pressed == Part::None || d->pressed == Part::Thumb) {
        stop_timer(bar, kRepeatTimer);
        return;
    }
    if (!d->repeating) {
        d->repeating = true;
        stop_timer(bar, kRepeatTimer);
        start_timer(bar, kRepeatTimer, kRepeatPeriodMs);
    }
    // The shaft stops repeating once the thumb has reached the pointer.
    if (part_at(bar, d, d->pointer) == d->pressed) notify(bar, d, code_of(d->pressed), d->pos);
}

// ---- the keyboard ---------------------------------------------------------------------------

Result on_char(Hwnd bar, ScrollBarData* d, Param p1, Param p2) {
    const uint16_t flags = param_low(p1);
    if (flags & kKeyUp) return 0;
    if (!(flags & kKeyVirtual)) return 0;
    uint16_t code = 0;
    switch (param_high(p2)) {
    case VK_UP: if (d->vertical) code = SB_LINEUP; break;
    case VK_DOWN: if (d->vertical) code = SB_LINEDOWN; break;
    case VK_LEFT: if (!d->vertical) code = SB_LINELEFT; break;
    case VK_RIGHT: if (!d->vertical) code = SB_LINERIGHT; break;
    case VK_PAGEUP: code = SB_PAGEUP; break;
    case VK_PAGEDOWN: code = SB_PAGEDOWN; break;
    default: break;
    }
    if (code == 0) return 0;
    if (!is_enabled(bar)) return 1;
    notify(bar, d, code, d->pos);
    return 1;
}

// ---- range and position ---------------------------------------------------------------------

int16_t clamp_pos(const ScrollBarData* d, int32_t pos) {
    int32_t lo = d->first < d->last ? d->first : d->last;
    int32_t hi = d->first < d->last ? d->last : d->first;
    if (pos < lo) pos = lo;
    if (pos > hi) pos = hi;
    return static_cast<int16_t>(pos);
}

Result on_set_scroll_bar(Hwnd bar, ScrollBarData* d, Param p1, Param p2) {
    d->first = static_cast<int16_t>(param_low(p2));
    d->last = static_cast<int16_t>(param_high(p2));
    d->pos = clamp_pos(d, static_cast<int16_t>(param_low(p1)));
    invalidate(bar, nullptr, false);
    return 1;
}

Result on_set_pos(Hwnd bar, ScrollBarData* d, Param p1) {
    int16_t pos = clamp_pos(d, static_cast<int16_t>(param_low(p1)));
    if (pos != d->pos) {
        const int16_t was = d->pos;
        d->pos = pos;
        invalidate_thumb_move(bar, d, was, pos);
    }
    return 1;
}

Result on_set_thumb_size(Hwnd bar, ScrollBarData* d, Param p1) {
    d->visible = param_low(p1);
    d->total = param_high(p1);
    invalidate(bar, nullptr, false);
    return 1;
}

Result on_create(Hwnd bar, Param) {
    auto* d = new (std::nothrow) ScrollBarData;
    if (d == nullptr) return 1;
    d->vertical = (style_of(bar) & kScrollVertical) != 0;
    set_window_data(bar, d);
    return 0;
}

void on_destroy(Hwnd bar, ScrollBarData*) {
    stop_timer(bar, kRepeatTimer);
    if (capture_window() == bar) set_capture(kNoWindow);
}

Result bar_message(Hwnd bar, ScrollBarData* d, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::Paint: paint_bar(bar, d); return 0;
    case Msg::Button1Down: on_button_down(bar, d, mouse_point(p1)); return 1;
    case Msg::Button1DblClk: on_button_down(bar, d, mouse_point(p1)); return 1;
    case Msg::Button1Up: on_button_up(bar, d, mouse_point(p1)); return 1;
    case Msg::MouseMove: on_mouse_move(bar, d, mouse_point(p1)); return 1;
    case Msg::Timer:
        if (static_cast<uint32_t>(p1) == kRepeatTimer) on_timer(bar, d);
        return 0;
    case Msg::CaptureLost:
        if (d->pressed != Part::None) end_press(bar, d);
        return 0;
    case Msg::Enable:
        if (p1 == 0 && d->pressed != Part::None) end_press(bar, d);
        invalidate(bar, nullptr, false);
        return 0;
    case Msg::Char: return on_char(bar, d, p1, p2);
    case Msg::Size: case Msg::SysColorChange: invalidate(bar, nullptr, false); return 0;
    case Msg::QueryDialogCode: return kDlgWantsArrows;
    case ScrollMsg::SetScrollBar: return on_set_scroll_bar(bar, d, p1, p2);
    case ScrollMsg::SetPos: return on_set_pos(bar, d, p1);
    case ScrollMsg::QueryPos: return d->pos;
    case ScrollMsg::QueryRange:
        return make_param(static_cast<uint16_t>(d->first), static_cast<uint16_t>(d->last));
    case ScrollMsg::SetThumbSize: return on_set_thumb_size(bar, d, p1);
    default: return default_window_proc(bar, msg, p1, p2);
    }
}

constexpr RecordProc<ScrollBarData> kBarProc{bar_data, on_create, on_destroy, bar_message};

}  // namespace

Result scroll_bar_proc(Hwnd bar, MsgId msg, Param p1, Param p2) {
    return record_window_proc(kBarProc, bar, msg, p1, p2);
}

void scroll_bar_dump(Hwnd bar, std::string& out) {
    ScrollBarData* d = bar_data(bar);
    if (d == nullptr) return;
    out += ",\"scrollbar\":{\"min\":" + std::to_string(d->first) +
           ",\"max\":" + std::to_string(d->last) + ",\"thumb\":" + std::to_string(d->pos) +
           ",\"enabled\":" + (is_enabled(bar) ? "true" : "false") +
           ",\"vertical\":" + (d->vertical ? "true" : "false") + "}";
}

}  // namespace pm
