// The frame window: creates its controls and the client, lays them out on every size change,
// draws its border, and hands the client what concerns it (commands, help, scroll notifications,
// activation, close, minimise/maximise, background erasing, colour changes).
#include <new>
#include <string_view>

#include "platform/base/text.h"
#include "platform/controls/controls.h"
#include "platform/frame/frame_internal.h"
#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"
#include "platform/window/record_proc.h"

namespace pm {

namespace {

// Creation parameters for a frame. create_standard_window fills one on its stack and on_create
// copies both fields into the FrameData, so the record need not outlive the create_window call.
struct FrameCreate {
    uint32_t flags = 0;
    int32_t resource_id = 0;
};

// Compares the class name by content, not by pointer. A window whose class_of is null belongs to
// no class.
bool is_class(Hwnd window, const char* name) {
    const char* cls = class_of(window);
    return cls != nullptr && std::string_view(cls) == name;
}

// ---- creation -------------------------------------------------------------------------------

Hwnd make_control(Hwnd frame, const char* cls, uint32_t style, int32_t id, void* param) {
    // Every control starts with no size at the origin; frame_layout gives it its real place once
    // all of them exist.
    return create_window(frame, cls, "", style | kStyleVisible, 0, 0, 0, 0, frame, id, param);
}

// The flags decide which controls are made, but the layout and the message handlers mostly test
// the stored handles. A control that could not be created therefore takes no room.
void create_controls(Hwnd frame, FrameData* f, const char* title) {
    if (f->flags & kFrameTitleBar)
        f->title_bar = create_window(frame, kTitleBarClass, title, kStyleVisible, 0, 0, 0, 0,
                                     frame, kFidTitleBar);
    if (f->flags & kFrameSysMenu) {
        // mc.items points at this local vector, so the pointer is good only until the block ends.
        std::vector<MenuItem> items = system_menu_items(f->flags);
        MenuCreate mc;
        mc.kind = MenuKind::System;
        mc.items = &items;
        f->sys_menu = make_control(frame, kMenuClass, 0, kFidSysMenu, &mc);
    }
    if (f->flags & kFrameMinMax)
        f->min_max = make_control(frame, kMinMaxClass, 0, kFidMinMax, nullptr);
    if (f->flags & kFrameMenu) {
        MenuCreate mc;
        mc.kind = MenuKind::Bar;
        // One resource id serves the menu, the icon and the accelerator table; each is looked up
        // among its own kind.
        mc.menu = find_menu(f->resource_id);
        f->menu = make_control(frame, kMenuClass, 0, kFidMenu, &mc);
    }
    if (f->flags & kFrameVertScroll)
        f->vscroll = make_control(frame, kScrollBarClass, kScrollVertical, kFidVertScroll, nullptr);
    if (f->flags & kFrameHorzScroll)
        f->hscroll =
            make_control(frame, kScrollBarClass, kScrollHorizontal, kFidHorzScroll, nullptr);
    if (f->flags & kFrameIcon) f->icon = find_icon(f->resource_id);
    if (f->flags & kFrameAccelTable) f->accel = find_accel_table(f->resource_id);
}

// A frame's title as the window list is told it (the list keeps what fits).
constexpr size_t kTitleSize = 256;

// A frame made with kFrameTaskList has the window list follow it: its entry comes and goes with
// it and shows its title.
void tell_task_list(Hwnd frame, const FrameData* f, void (*tell)(Hwnd frame, const char* title)) {
    // in_task_list is set only at the end of create_standard_window, so text changes made while
    // the frame is being built are not reported. A hook entry left null is skipped.
    if (!f->in_task_list || tell == nullptr) return;
    char title[kTitleSize];
    frame_title(frame, title, sizeof title);
    tell(frame, title);
}

// ---- layout ---------------------------------------------------------------------------------

struct Layout {
    Rect title, sys_menu, min_max, menu, vscroll, hscroll, client;
};

// Cuts the frame's area from the outside in: border, title row, menu bar, scroll bars, and the
// client gets what is left. It moves nothing, so painting and size queries can use it too. y grows
// upwards. With b = 4, t = 20 and s = 16, a 300 by 200 frame with a title bar and both scroll bars
// gives title 4..296 by 176..196, vscroll 280..296 by 20..176, hscroll 4..280 by 4..20 and client
// 4..280 by 20..176.
Layout compute_layout(Hwnd frame, const FrameData* f) {
    Layout l;
    Rect all = client_rect(frame);
    const int32_t b = frame_border_width(f->flags);
    Rect inner{all.left + b, all.bottom + b, all.right - b, all.top - b};
    // A frame smaller than its two borders would turn the rectangle inside out. A new frame of
    // size 0 with b = 4 gives left 4 and right -4, which collapses to an empty area at 4.
    if (inner.right < inner.left) inner.right = inner.left;
    if (inner.top < inner.bottom) inner.top = inner.bottom;
    int32_t top = inner.top;
    const int32_t t = title_bar_height();
    // Any one of the three flags reserves the whole row. The title rectangle is then what the
    // buttons leave over, even if there is no title bar window to put in it.
    if (f->flags & (kFrameTitleBar | kFrameSysMenu | kFrameMinMax)) {
        int32_t bottom = top - t < inner.bottom ? inner.bottom : top - t;
        int32_t left = inner.left, right = inner.right;
        if (f->sys_menu != kNoWindow) {
            l.sys_menu = Rect{left, bottom, left + t, top};
            left += t;
        }
        if (f->min_max != kNoWindow) {
            // Each button is a square of side t. Two buttons with t = 20 want 40; if only 30
            // remain beside the system menu they get 30, and the title is left with no width.
            int32_t buttons = ((f->flags & kFrameMinButton) ? 1 : 0) +
                              ((f->flags & kFrameMaxButton) ? 1 : 0);
            int32_t w = buttons * t;
            if (right - w < left) w = right - left;
            l.min_max = Rect{right - w, bottom, right, top};
            right -= w;
        }
        // The system menu button keeps its full width t in a narrow frame and can pass the right
        // edge, so the title collapses to zero width here.
        if (right < left) right = left;
        l.title = Rect{left, bottom, right, top};
        top = bottom;
    }
    if (f->menu != kNoWindow) {
        // The bar's height depends on its width, because titles that do not fit wrap onto further
        // lines. The inner width must be settled first, and each extra line comes off the client's
        // height.
        const int32_t h = menu_bar_height() * menu_bar_lines(f->menu, inner.width());
        int32_t bottom = top - h < inner.bottom ? inner.bottom : top - h;
        l.menu = Rect{inner.left, bottom, inner.right, top};
        top = bottom;
    }
    const int32_t s = scroll_bar_thickness();
    // right and bottom become the client's edges. Both must be known before either scroll bar is
    // placed, since each bar stops where the other's strip begins. The corner left between them
    // belongs to no window, and paint_frame fills it.
    int32_t right = inner.right, bottom = inner.bottom;
    if (f->vscroll != kNoWindow) right = right - s < inner.left ? inner.left : right - s;
    if (f->hscroll != kNoWindow) bottom = bottom + s > top ? top : bottom + s;
    if (f->vscroll != kNoWindow) l.vscroll = Rect{right, bottom, inner.right, top};
    if (f->hscroll != kNoWindow) l.hscroll = Rect{inner.left, inner.bottom, right, bottom};
    l.client = Rect{inner.left, bottom, right, top};
    return l;
}

// The rectangle is in the frame's coordinates, as window_rect gives for a child. A window already
// in place is left alone, so laying out again without a change causes no moves or sizes.
void place(Hwnd window, const Rect& r) {
    if (window == kNoWindow) return;
    Rect now = window_rect(window);
    if (now.left == r.left && now.bottom == r.bottom && now.width() == r.width() &&
        now.height() == r.height())
        return;
    set_window_pos(window, kNoWindow, r.left, r.bottom, r.width(), r.height(),
                   kPosMove | kPosSize);
}

// ---- painting -------------------------------------------------------------------------------

bool frame_is_active(Hwnd frame) {
    return active_window() == frame;
}

// The flags are tested in the same order as in frame_border_width, so that colour and width
// describe the same kind of border when several flags are set. Keep the two in step.
void paint_border(Ps ps, Hwnd frame, const FrameData* f) {
    Rect all = client_rect(frame);
    const int32_t b = frame_border_width(f->flags);
    if (b <= 0) return;
    Rgb fill;
    if (f->flags & kFrameSizeBorder)
        fill = system_colour(frame_is_active(frame) ? SysColour::ActiveBorder
                                                    : SysColour::InactiveBorder);
    else if (f->flags & kFrameDlgBorder)
        fill = system_colour(SysColour::DialogBackground);
    else
        fill = system_colour(SysColour::FrameBorder);
    // The four strips overlap at the corners, which does not show because they share one colour.
    // The outline is drawn after them or they would cover it.
    gpi_fill_rect(ps, Rect{all.left, all.bottom, all.right, all.bottom + b}, fill);
    gpi_fill_rect(ps, Rect{all.left, all.top - b, all.right, all.top}, fill);
    gpi_fill_rect(ps, Rect{all.left, all.bottom, all.left + b, all.top}, fill);
    gpi_fill_rect(ps, Rect{all.right - b, all.bottom, all.right, all.top}, fill);
    gpi_frame_rect(ps, all, system_colour(SysColour::FrameBorder));
    // The second outline runs along the border's innermost pixels: with b = 4 it starts 3 in from
    // the edge, just outside the inner area. A border of 1 or 2 has no room for fill between two
    // lines.
    if (b > 2) {
        Rect inner{all.left + b - 1, all.bottom + b - 1, all.right - b + 1, all.top - b + 1};
        gpi_frame_rect(ps, inner, system_colour(SysColour::FrameBorder));
    }
}

// Offers the client the part of the update area it covers. A reply of 0 means nothing more is to
// be done here; any other reply has the frame fill that part with the window background.
void erase_client(const FrameData* f, const Rect& update) {
    // The client's handler runs in between, and may destroy the frame: its handle is kept.
    const Hwnd client = f->client;
    if (client == kNoWindow || !is_visible(client)) return;
    Rect area = intersect(update, window_rect(client));
    if (area.empty()) return;
    // The client works in its own coordinates. With its corner at (4, 20), a part starting at (10,
    // 30) in the frame starts at (6, 10) here.
    Rect local = offset(area, -window_rect(client).left, -window_rect(client).bottom);
    if (send(client, Msg::EraseBackground, ptr_param(&local), 0) == 0) return;
    Ps ps = get_ps(client);
    if (ps == nullptr) return;
    gpi_set_rgb_mode(ps);
    gpi_fill_rect(ps, local, system_colour(SysColour::WindowBackground));
    release_ps(ps);
    // The client paints over what was erased, after it.
    invalidate(client, &local, false);
}

// Draws only what no child window covers: the border, the corner between the scroll bars and, in a
// frame without a client, the client's place.
void paint_frame(Hwnd frame, FrameData* f) {
    Rect update;
    Ps ps = begin_paint(frame, &update);
    if (ps == nullptr) return;
    gpi_set_rgb_mode(ps);
    paint_border(ps, frame, f);
    Layout l = compute_layout(frame, f);
    // The corner between the two scroll bars.
    if (f->vscroll != kNoWindow && f->hscroll != kNoWindow)
        gpi_fill_rect(ps, Rect{l.vscroll.left, l.hscroll.bottom, l.vscroll.right, l.hscroll.top},
                      system_colour(SysColour::ScrollBar));
    if (f->client == kNoWindow)
        gpi_fill_rect(ps, l.client, system_colour(SysColour::DialogBackground));
    end_paint(ps);
    // This comes last, after the frame's own painting is closed: it sends to the client, whose
    // handler may destroy the frame, and nothing after it uses f.
    erase_client(f, update);
}

// ---- messages -------------------------------------------------------------------------------

Result on_create(Hwnd frame, Param p1) {
    // frame_data finds no record until set_window_data below has stored this one. Without creation
    // parameters the record keeps its default values.
    auto* f = new (std::nothrow) FrameData;
    if (f == nullptr) return 1;
    const auto* c = param_ptr<const FrameCreate>(p1);
    if (c != nullptr) {
        f->flags = c->flags;
        f->resource_id = c->resource_id;
    }
    set_window_data(frame, f);
    return 0;
}

// Tracking is ended while the record still exists. A frame whose client could not be created is
// destroyed before in_task_list is set, so the window list hears of no removal for an entry it was
// not given.
void on_destroy(Hwnd frame, FrameData* f) {
    if (f->track.active) frame_end_track(frame, false);
    frame_destroy_icon(frame);
    if (f->in_task_list && frame_memory().task_list.removed) frame_memory().task_list.removed(frame);
}

// The stored handle can outlast the client window, so it is checked before each send. Without a
// live client the result is 0, the same as a client's own 0.
Result to_client(FrameData* f, MsgId msg, Param p1, Param p2) {
    if (f->client == kNoWindow || !is_window(f->client)) return 0;
    return send(f->client, msg, p1, p2);
}

// The frame gets the first look: a command that frame_sys_command takes does not reach the client.
// The command id is the low word of p1.
Result on_command(Hwnd frame, FrameData* f, Param p1, Param p2) {
    if (frame_sys_command(frame, param_low(p1))) return 0;
    return to_client(f, Msg::Command, p1, p2);
}

// The frame's menu bar or system menu, when it is the menu in use, ends.
void end_own_menu(Hwnd frame) {
    // The menu in use may belong to another frame, which must keep it, so its nearest enclosing
    // frame is compared first.
    Hwnd menu = active_menu();
    if (menu != kNoWindow && frame_of(menu) == frame) menu_end(menu);
}

// Whatever sized the frame (the host, a new screen), a pull-down of its menu would be left
// where its title was: the menu ends.
void on_size(Hwnd frame) {
    end_own_menu(frame);
    frame_layout(frame);
    // The layout moves only the children. The border and the scroll bar corner are the frame's own
    // drawing and depend on its size, so they need repainting too.
    invalidate(frame, nullptr, false);
}

void on_activate(Hwnd frame, FrameData* f, Param p1, Param p2) {
    invalidate(frame, nullptr, false);
    if (f->title_bar != kNoWindow) invalidate(f->title_bar, nullptr, false);
    if (p1 == 0) end_own_menu(frame);
    to_client(f, Msg::Activate, p1, p2);
    // The client's handler may have destroyed the frame.
    f = frame_data(frame);
    if (f == nullptr) return;
    // Focus passes to the client only if the frame itself still holds it. A window that the
    // client's handler chose in the meantime keeps it.
    if (p1 != 0 && f->client != kNoWindow && focus_window() == frame) set_focus(f->client);
}

// The frame's own text changed: the title bar shows it.
void on_text_changed(Hwnd frame, FrameData* f) {
    // Frame text and title bar text each update the other, here and in frame_title_changed. The
    // shared flag stops the change one of them makes from coming back through the other.
    if (f->syncing_text) return;
    f->syncing_text = true;
    char text[256];
    window_text(frame, text, sizeof text);
    if (f->title_bar != kNoWindow) set_window_text(f->title_bar, text);
    if (f->icon_window != kNoWindow) set_window_text(f->icon_window, text);
    // Must follow the title bar's update: frame_title reads the title bar when there is one, and
    // would otherwise report the old title.
    tell_task_list(frame, f, frame_memory().task_list.retitled);
    f->syncing_text = false;
}

// A window counts as lying in itself, so a pointer directly over the client passes as well as one
// over its children.
bool lies_in(Hwnd window, Hwnd ancestor) {
    for (Hwnd w = window; w != kNoWindow && w != kDesktop; w = parent_of(w)) {
        if (w == ancestor) return true;
    }
    return false;
}

// A wheel turn over the frame scrolls its client, wherever the pointer is: on the title bar, a
// scroll bar, the border. Over the client (or a window in it), or in a frame without a client,
// the window under the pointer scrolls itself.
void on_wheel(Hwnd frame, Param p1, Param p2) {
    Hwnd hit = static_cast<Hwnd>(p2);
    Hwnd client = child_by_id(frame, kFidClient);
    Hwnd target = client == kNoWindow || lies_in(hit, client) ? hit : client;
    // The low word is a signed amount. Without the cast a turn of -120, held as 0xFF88, would
    // arrive as 65416.
    post_wheel_scroll(target, static_cast<int16_t>(param_low(p1)));
}

// Each half is signed, since the pointer can be left of or below the frame: 0xFFFB means -5, not
// 65531.
Point mouse_point(Param p1) {
    return Point{static_cast<int16_t>(param_low(p1)), static_cast<int16_t>(param_high(p1))};
}

// While tracking runs, every mouse message goes to it. Otherwise a move sets the pointer shape for
// the border part under it, and a press activates the frame and, on a sizing edge, starts
// tracking. A release then does nothing.
Result on_mouse(Hwnd frame, FrameData* f, MsgId msg, Param p1) {
    Point p = mouse_point(p1);
    if (f->track.active) {
        // Desktop coordinates stay steady while the frame moves or changes size under the pointer;
        // the frame's own would shift with it.
        frame_track_mouse(frame, msg, map_point(frame, kDesktop, p));
        return 1;
    }
    uint32_t edges = frame_border_hit(frame, p);
    if (msg == Msg::MouseMove) {
        set_pointer(edges != 0 ? pointer_for_edges(edges) : Pointer::Arrow);
        return 1;
    }
    if (msg == Msg::Button1Down) {
        set_active_window(frame);
        if (edges != 0) frame_begin_track(frame, edges, map_point(frame, kDesktop, p), false);
    }
    return 1;
}

Result frame_message(Hwnd frame, FrameData* f, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::Size: on_size(frame); return 0;
    case Msg::Paint: paint_frame(frame, f); return 0;
    case Msg::Command: return on_command(frame, f, p1, p2);
    case Msg::Help: case Msg::VScroll: case Msg::HScroll: case Msg::InitMenu:
    case Msg::MenuSelect: case Msg::Control:
        return to_client(f, msg, p1, p2);
    case Msg::Close:
        // With a client, closing is the client's decision and the frame does nothing by itself.
        // The default handling applies only when there is none.
        if (f->client != kNoWindow) return to_client(f, msg, p1, p2);
        return default_window_proc(frame, msg, p1, p2);
    case Msg::Activate: on_activate(frame, f, p1, p2); return 0;
    case Msg::SetFocus:
        // A nonzero p2 means the focus is arriving. It may already have moved on by the time this
        // runs, so it is checked again before being handed down.
        if (p2 != 0 && f->client != kNoWindow && focus_window() == frame) set_focus(f->client);
        return 0;
    case Msg::SysColorChange:
        to_client(f, msg, p1, p2);
        invalidate(frame, nullptr, true);
        return 0;
    case Msg::TextChanged: on_text_changed(frame, f); return 0;
    case Msg::MouseMove: case Msg::Button1Down: case Msg::Button1Up: return on_mouse(frame, f, msg, p1);
    // The second press of a double click counts as a plain press, so quick clicks on the border
    // can still start a drag.
    case Msg::Button1DblClk: return on_mouse(frame, f, Msg::Button1Down, p1);
    case Msg::CaptureLost:
        // Only mouse tracking depends on the capture; moving or sizing from the keyboard goes on
        // without it.
        if (f->track.active && !f->track.keyboard) frame_end_track(frame, true);
        return 0;
    case Msg::EraseBackground: return 1;
    case Msg::Wheel: on_wheel(frame, p1, p2); return 0;
    default: return default_window_proc(frame, msg, p1, p2);
    }
}

constexpr RecordProc<FrameData> kFrameProc{frame_data, on_create, on_destroy, frame_message};

}  // namespace

Result frame_proc(Hwnd frame, MsgId msg, Param p1, Param p2) {
    return record_window_proc(kFrameProc, frame, msg, p1, p2);
}

// The class is checked before the cast, because another class keeps a different record in its
// window data. Null also comes back for a frame whose record is not stored yet.
FrameData* frame_data(Hwnd window) {
    if (!is_window(window) || !is_class(window, kFrameClass)) return nullptr;
    return static_cast<FrameData*>(window_data(window));
}

const Icon* frame_icon(Hwnd frame) {
    FrameData* d = frame_data(frame);
    return d ? d->icon : nullptr;
}

// Climbs from the window itself, so a frame is its own answer and a control in a nested frame
// finds the inner one. The desktop ends the search.
Hwnd frame_of(Hwnd window) {
    for (Hwnd w = window; w != kNoWindow && w != kDesktop; w = parent_of(w)) {
        if (frame_data(w) != nullptr) return w;
    }
    return kNoWindow;
}

int32_t frame_border_width(uint32_t flags) {
    if (flags & kFrameSizeBorder) return kSizeBorder;
    if (flags & kFrameDlgBorder) return kDialogBorder;
    if (flags & kFrameBorder) return kThinBorder;
    return 0;
}

int32_t title_bar_height() {
    return system_value(SysValue::TitleBarHeight);
}
int32_t menu_bar_height() {
    return system_value(SysValue::MenuHeight);
}
int32_t scroll_bar_thickness() {
    return system_value(SysValue::ScrollBarWidth);
}

void frame_layout(Hwnd frame) {
    FrameData* f = frame_data(frame);
    // A minimised frame keeps its controls where they were, rather than squeezing them into the
    // small size.
    if (f == nullptr || f->state == FrameState::Minimized) return;
    Layout l = compute_layout(frame, f);
    f->least_size = frame_min_size(f, window_rect(frame).width());
    place(f->title_bar, l.title);
    place(f->sys_menu, l.sys_menu);
    place(f->min_max, l.min_max);
    place(f->menu, l.menu);
    place(f->vscroll, l.vscroll);
    place(f->hscroll, l.hscroll);
    place(f->client, l.client);
}

// Worked out from the frame's present size, not read from the client window, so it also answers
// for a frame without a client.
Rect frame_client_area(Hwnd frame) {
    FrameData* f = frame_data(frame);
    if (f == nullptr) return Rect{};
    return compute_layout(frame, f).client;
}

// The title bar's text is the title when there is a title bar; the frame's own text serves only
// without one.
size_t frame_title(Hwnd frame, char* out, size_t size) {
    FrameData* f = frame_data(frame);
    if (f != nullptr && f->title_bar != kNoWindow) return window_text(f->title_bar, out, size);
    return window_text(frame, out, size);
}

// The title bar's text changed: the frame, its icon and its window-list entry follow.
void frame_title_changed(Hwnd frame) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || f->syncing_text) return;
    f->syncing_text = true;
    char text[256];
    frame_title(frame, text, sizeof text);
    set_window_text(frame, text);
    if (f->icon_window != kNoWindow) {
        set_window_text(f->icon_window, text);
        // The icon's children draw the frame's title without holding it as their own text, so they
        // must be told to repaint.
        for (Hwnd child : children_of(f->icon_window)) invalidate(child, nullptr, false);
    }
    tell_task_list(frame, f, frame_memory().task_list.retitled);
    f->syncing_text = false;
}

void frame_dump(Hwnd frame, std::string& out) {
    FrameData* f = frame_data(frame);
    if (f == nullptr) return;
    const char* state = f->state == FrameState::Minimized   ? "minimized"
                        : f->state == FrameState::Maximized ? "maximized"
                                                            : "normal";
    // Appends a piece of a JSON object that starts with a comma, so the caller must already have
    // an object open with a member in it. Example: ,"frame":{"state":"normal","flags":3}
    out += ",\"frame\":{\"state\":\"";
    out += state;
    out += "\",\"flags\":" + std::to_string(f->flags) + "}";
}

// Replaces all the callbacks at once. Frames already listed are not announced to the new hook; it
// hears only of what happens from now on.
void set_task_list_hook(const TaskListHook& hook) { frame_memory().task_list = hook; }

// Builds a frame in a fixed order: hidden frame, controls, client, layout, window-list entry, and
// only then showing it. Returns kNoWindow if the frame or a requested client cannot be made; a
// null client_class gives a frame without a client.
Hwnd create_standard_window(Hwnd parent, uint32_t style, uint32_t flags, const char* client_class,
                            const char* title, uint32_t client_style, int32_t resource_id,
                            Hwnd* client) {
    // Cleared first, so the caller sees no stale handle on either failure return.
    if (client != nullptr) *client = kNoWindow;
    FrameCreate fc;
    fc.flags = flags;
    fc.resource_id = resource_id;
    // The visible style is held back until the end, or an unfinished frame of size 0 would be on
    // show. Clipping the children keeps the frame's painting off its controls.
    const uint32_t frame_style = (style & ~kStyleVisible) | kStyleClipChildren;
    Hwnd frame = create_window(parent, kFrameClass, title != nullptr ? title : "", frame_style, 0,
                               0, 0, 0, kNoWindow, 0, &fc);
    if (frame == kNoWindow) return kNoWindow;
    FrameData* f = frame_data(frame);
    create_controls(frame, f, title != nullptr ? title : "");
    if (client_class != nullptr) {
        // Last, so that its Msg::Create finds the controls by id.
        f->client = create_window(frame, client_class, "", client_style | kStyleVisible, 0, 0, 0,
                                  0, frame, kFidClient);
        // The client's create handler may have destroyed the frame, so the record is looked up
        // again before f is used.
        f = frame_data(frame);
        if (f == nullptr || f->client == kNoWindow) {
            destroy_window(frame);
            return kNoWindow;
        }
    }
    frame_layout(frame);
    frame_update_sys_menu(frame);
    // Set before the announcement, which tests it. From here on title changes and destruction are
    // reported too.
    f->in_task_list = (flags & kFrameTaskList) != 0;
    tell_task_list(frame, f, frame_memory().task_list.added);
    if (style & kStyleVisible) show_window(frame, true);
    if (client != nullptr) *client = f->client;
    return frame;
}

}  // namespace pm
