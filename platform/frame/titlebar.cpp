// The title bar: shows the frame's title in the active or inactive colours, moves the frame when
// dragged, and maximises or restores it on a double click.
#include "platform/frame/frame_internal.h"
#include "platform/gpi/gpi.h"

namespace pm {

namespace {

constexpr int32_t kTitlePad = 6;   // space left of a title that does not fit

void paint_title(Hwnd bar) {
    Rect update;
    Ps ps = begin_paint(bar, &update);
    if (ps == nullptr) return;
    gpi_set_rgb_mode(ps);
    Rect r = client_rect(bar);
    Hwnd frame = parent_of(bar);
    const bool active = active_window() == frame && frame != kNoWindow;
    gpi_fill_rect(ps, r, system_colour(active ? SysColour::ActiveTitle : SysColour::InactiveTitle));
    gpi_frame_rect(ps, r, system_colour(SysColour::FrameBorder));
    char text[256];
    size_t n = window_text(bar, text, sizeof text);
    TextCell cell = default_font_cell(ps);
    int32_t w = gpi_text_width(ps, static_cast<int32_t>(n), text);
    int32_t x = r.left + (r.width() - w) / 2;
    if (x < r.left + kTitlePad) x = r.left + kTitlePad;   // a long title keeps its start
    int32_t baseline = r.bottom + (r.height() - cell.ascent - cell.descent) / 2 + cell.descent;
    gpi_set_colour(ps, system_colour(active ? SysColour::ActiveTitleText
                                            : SysColour::InactiveTitleText));
    gpi_char_string_at(ps, Point{x, baseline}, static_cast<int32_t>(n), text);
    end_paint(ps);
}

Point mouse_point(Param p1) {
    return Point{static_cast<int16_t>(param_low(p1)), static_cast<int16_t>(param_high(p1))};
}

void on_button_down(Hwnd bar, Point p) {
    Hwnd frame = frame_of(bar);
    FrameData* f = frame_data(frame);
    if (f == nullptr) return;
    set_active_window(frame);
    // The client hears of the activation and may destroy the frame meanwhile.
    f = frame_data(frame);
    if (f == nullptr || f->state != FrameState::Normal) return;
    frame_begin_track(frame, kTrackMove, map_point(bar, kDesktop, p), false);
}

void on_double_click(Hwnd bar) {
    Hwnd frame = frame_of(bar);
    FrameData* f = frame_data(frame);
    if (f == nullptr || !(f->flags & kFrameMaxButton)) return;
    if (f->state == FrameState::Maximized) frame_restore(frame);
    else frame_maximize(frame);
}

}  // namespace

Result title_bar_proc(Hwnd bar, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::Paint: paint_title(bar); return 0;
    case Msg::TextChanged:
        invalidate(bar, nullptr, false);
        frame_title_changed(frame_of(bar));
        return 0;
    case Msg::Button1Down: on_button_down(bar, mouse_point(p1)); return 1;
    case Msg::Button1DblClk: on_double_click(bar); return 1;
    case Msg::MouseMove: set_pointer(Pointer::Arrow); return 1;
    case Msg::Size: case Msg::SysColorChange: invalidate(bar, nullptr, false); return 0;
    default: return default_window_proc(bar, msg, p1, p2);
    }
}

}  // namespace pm
