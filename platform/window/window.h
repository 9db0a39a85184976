// Windows, classes, window procedures, the message queue, timers, focus and activation,
// invalidation and painting, and scrolling a window's contents.
//
// Every shown top-level window (a child of the desktop) has a picture of its own; child windows
// draw into their top-level window's picture, and the screen is composed from the pictures in
// z-order over the desktop colour. So a covered window keeps its picture, and scrolling moves
// pixels only inside its own window. A hidden window has no picture (what it draws shows
// nowhere, and showing it paints it whole); the desktop has none unless something paints on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/display/input.h"
#include "platform/window/messages.h"

namespace pm {

struct PresentationSpace;
using Ps = PresentationSpace*;

// ---- styles ---------------------------------------------------------------------------------
// The high bits are the window system's; the low 16 bits belong to the window's class.
enum WindowStyle : uint32_t {
    kStyleVisible = 0x80000000,
    kStyleDisabled = 0x40000000,
    kStyleClipChildren = 0x20000000,   // drawing of the window leaves its children alone
    kStyleSyncPaint = 0x08000000,      // paint at once when invalidated, not when the queue is idle
    kStyleGroup = 0x00010000,          // dialog item: starts a group
    kStyleTabStop = 0x00020000,        // dialog item: Tab stops here
};

// ---- classes and windows --------------------------------------------------------------------

bool register_class(const char* name, WindowProc proc, uint32_t class_style = 0);

// Creates a window; x, y are relative to the parent's lower-left corner. The class's procedure
// gets Msg::Create (with create_param) before this returns. Returns kNoWindow when the class is
// unknown or the window procedure returns nonzero from Msg::Create.
Hwnd create_window(Hwnd parent, const char* class_name, const char* text, uint32_t style,
                   int32_t x, int32_t y, int32_t width, int32_t height, Hwnd owner, int32_t id,
                   void* create_param = nullptr);
// Sends Msg::Destroy to the window and then its children, and frees them.
bool destroy_window(Hwnd window);
bool is_window(Hwnd window);

Hwnd parent_of(Hwnd window);
Hwnd owner_of(Hwnd window);
void set_owner(Hwnd window, Hwnd owner);
int32_t window_id(Hwnd window);
Hwnd child_by_id(Hwnd parent, int32_t id);
std::vector<Hwnd> children_of(Hwnd parent);   // bottom of the z-order first
Hwnd top_level_of(Hwnd window);               // the ancestor that is a child of the desktop
const char* class_of(Hwnd window);
uint32_t style_of(Hwnd window);
void set_style(Hwnd window, uint32_t mask, uint32_t value);

// A control keeps its state record here (created on Msg::Create, freed on Msg::Destroy);
// the program keeps its own pointer in the user slot.
void* window_data(Hwnd window);
void set_window_data(Hwnd window, void* data);
void* window_user(Hwnd window);
void set_window_user(Hwnd window, void* data);

// ---- messages -------------------------------------------------------------------------------

Result send(Hwnd window, MsgId msg, Param p1 = 0, Param p2 = 0);
bool post(Hwnd window, MsgId msg, Param p1 = 0, Param p2 = 0);
void post_quit();

struct QueuedMsg {
    Hwnd window = kNoWindow;
    MsgId msg = 0;
    Param p1 = 0;
    Param p2 = 0;
    uint64_t time = 0;        // platform clock, milliseconds
};
// Waits for the next message: posted messages first, then input, then paint messages (parents
// before children), then due timers. Returns false when the message is Msg::Quit. On the
// headless back end, after its idle handler ran, it may hand back a message to no window
// (kNoWindow, 0) so that the caller's loop looks at its own state again; dispatching it does
// nothing.
bool get_message(QueuedMsg* out);
// Like get_message without waiting; false when nothing is pending, and when the next message is
// Msg::Quit (it stays queued for get_message).
bool peek_message(QueuedMsg* out);
Result dispatch(const QueuedMsg& msg);
// Fetches and dispatches until nothing is pending: input the back end already holds is taken
// (the headless back end's injected input), but nothing is waited for, and the idle handler and
// the idle close of the headless back end are not involved. Returns false when a quit message
// was met (it stays queued).
bool run_until_idle();

Result default_window_proc(Hwnd window, MsgId msg, Param p1, Param p2);

// ---- geometry -------------------------------------------------------------------------------

enum PosFlags : uint32_t {
    kPosMove = 0x0001, kPosSize = 0x0002, kPosZOrder = 0x0004, kPosShow = 0x0008,
    kPosHide = 0x0010, kPosActivate = 0x0020, kPosMinimize = 0x0040, kPosMaximize = 0x0080,
    kPosRestore = 0x0100,
};
// A window's place: what set_window_pos is given and Msg::MinMaxFrame carries.
struct WindowPos {
    uint32_t flags = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    Hwnd window = kNoWindow;
};
inline constexpr Hwnd kBehindTop = 3;      // set_window_pos: to the top of the z-order
inline constexpr Hwnd kBehindBottom = 4;   // to the bottom
bool set_window_pos(Hwnd window, Hwnd behind, int32_t x, int32_t y, int32_t width,
                    int32_t height, uint32_t flags);
// In the parent's coordinates.
Rect window_rect(Hwnd window);
// 0, 0, width, height.
Rect client_rect(Hwnd window);
Rect screen_rect(Hwnd window);
Point map_point(Hwnd from, Hwnd to, Point p);   // kDesktop for screen coordinates
// The deepest visible, enabled-or-not window under a screen point, from the top of the z-order.
Hwnd window_from_point(Point screen);

// ---- text and state -------------------------------------------------------------------------

bool set_window_text(Hwnd window, const char* text);
size_t window_text(Hwnd window, char* out, size_t size);
size_t window_text_length(Hwnd window);
// The window's whole text.
std::string text_of(Hwnd window);

bool show_window(Hwnd window, bool show);
bool is_visible(Hwnd window);        // it and all its ancestors are visible
bool enable_window(Hwnd window, bool enable);
bool is_enabled(Hwnd window);

bool set_focus(Hwnd window);         // also activates its top-level window
Hwnd focus_window();
bool set_active_window(Hwnd top_level);
Hwnd active_window();
void set_capture(Hwnd window);       // kNoWindow releases it
Hwnd capture_window();

// ---- timers and the clock -------------------------------------------------------------------

bool start_timer(Hwnd window, uint32_t id, uint32_t period_ms);
bool stop_timer(Hwnd window, uint32_t id);
uint64_t now_ms();

// ---- painting -------------------------------------------------------------------------------

// Marks an area (window coordinates; null for the whole window) for repainting. Invalid areas of
// a window coalesce into one paint message. With include_children, children under the area too.
void invalidate(Hwnd window, const Rect* area, bool include_children);
void validate(Hwnd window);
// Inside Msg::Paint: a presentation space clipped to the invalid area, and that area.
Ps begin_paint(Hwnd window, Rect* update);
void end_paint(Ps ps);
// Outside painting: a presentation space for the whole visible window.
Ps get_ps(Hwnd window);
void release_ps(Ps ps);
// Paints the window (and its children) now if it has an invalid area.
void update_window(Hwnd window);
// The window has drawn the content the program is for (a file's text), as opposed to its frame,
// a banner or an empty view. With PAGREL_REPORT_FIRST_FRAME=1, the first frame in which such a
// window is visible is shown at once and reported on stderr (display/first_frame.h), whatever
// the back end; otherwise nothing happens.
void mark_content_drawn(Hwnd window);
// Shows what has been drawn and where windows went now, not when the queue next goes idle: a
// command that takes a while then comes after the screen shows the menu that chose it gone.
void show_changes_now();
// Moves the window's picture by dx, dy (dy > 0 moves it up) and, when asked, invalidates the
// uncovered strip only.
void scroll_window(Hwnd window, int32_t dx, int32_t dy, bool invalidate_uncovered);

// ---- system values, colours, pointers -------------------------------------------------------

enum class SysValue { ScreenWidth, ScreenHeight, DoubleClickMs, CursorBlinkMs, BorderWidth,
                      TitleBarHeight, MenuHeight, ScrollBarWidth, ScrollBarHeight, IconSize };
int32_t system_value(SysValue value);

enum class SysColour {
    WindowBackground, WindowText, WindowStaticText, DialogBackground, ActiveTitle,
    InactiveTitle, ActiveTitleText, InactiveTitleText, Menu, MenuText, MenuHighlight,
    MenuHighlightText, MenuDisabledText, ButtonFace, ButtonLight, ButtonDark, ButtonText,
    FrameBorder, ActiveBorder, InactiveBorder, ScrollBar, HelpBackground, HelpText,
    HelpHighlight, Desktop, EntryBackground, Selection, SelectionText, Count
};
Rgb system_colour(SysColour colour);
// Changes a colour and sends Msg::SysColorChange to every top-level window (tests, themes).
void set_system_colour(SysColour colour, Rgb value);

void set_pointer(Pointer pointer);
Pointer current_pointer();

// ---- the screen ---------------------------------------------------------------------------------

struct Surface;
// The composed screen (composes what changed first).
const Surface& screen_surface();

}  // namespace pm
