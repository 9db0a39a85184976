// What the frame's own files share: the frame's state record, the menu model, the drawing
// helpers and the entry points between the frame window, its controls and the key hook.
// Not for the program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/display/backend.h"
#include "platform/frame/classes.h"
#include "platform/frame/frame.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"

namespace pm {

// ---- geometry -------------------------------------------------------------------------------
inline constexpr int32_t kSizeBorder = 4;     // the sizing border
inline constexpr int32_t kDialogBorder = 3;   // the dialog border
inline constexpr int32_t kThinBorder = 1;     // the plain border

int32_t frame_border_width(uint32_t flags);
int32_t title_bar_height();
int32_t menu_bar_height();
int32_t scroll_bar_thickness();

// Edges a tracking rectangle moves (all four: the whole window moves).
enum TrackEdge : uint32_t {
    kTrackLeft = 0x1, kTrackRight = 0x2, kTrackBottom = 0x4, kTrackTop = 0x8,
    kTrackMove = 0xF,
};

// ---- the frame ------------------------------------------------------------------------------

// The windows the frame's files remember between calls, forgotten all at once at the end of a
// run, so that no such handle names a window of a later start.
struct FrameMemory {
    Hwnd active_menu = kNoWindow;      // the one menu in use (pull-down open or keyboard), if any
    Hwnd keyboard_frame = kNoWindow;   // the frame being moved or sized from the keyboard
    Hwnd alt_frame = kNoWindow;        // the frame Alt went down on with no other key since: its
                                       // release enters the menu bar
    TaskListHook task_list;            // what frames made with kFrameTaskList tell
};
// The frame's memory. The one instance is the platform's (session/platform_state.cpp).
FrameMemory& frame_memory();
enum class FrameState : uint8_t { Normal, Minimized, Maximized };

// Moving or sizing the frame by the mouse or, from the system menu, by the keyboard.
struct FrameTrack {
    bool active = false;        // a move or size is in progress
    bool keyboard = false;      // started from the system menu: arrows move, Enter ends
    bool have_anchor = false;   // the pointer position the movement is measured from is known
    uint32_t edges = 0;         // TrackEdge bits
    Point anchor;               // screen point the movement is measured from
    Rect start;                 // the frame's screen rectangle when tracking began
    Rect current;               // where the frame is now
};

struct FrameData {
    uint32_t flags = 0;               // FrameFlags it was created with
    int32_t resource_id = 0;          // menu, icon and accelerator table id
    Hwnd client = kNoWindow;          // the client window, or none
    Hwnd title_bar = kNoWindow;
    Hwnd sys_menu = kNoWindow;
    Hwnd min_max = kNoWindow;
    Hwnd menu = kNoWindow;
    Hwnd vscroll = kNoWindow;
    Hwnd hscroll = kNoWindow;
    Hwnd icon_window = kNoWindow;     // the icon at the bottom of the desktop while minimised
    const AccelTable* accel = nullptr;
    const Icon* icon = nullptr;       // shown while minimised; a default when null
    FrameState state = FrameState::Normal;
    bool max_before_min = false;      // restoring a minimised frame maximises it again
    Rect restore_rect;                // screen rectangle of the normal state
    Point least_size;                 // the least size at its width, as last laid out (the host
                                      // is told it at every arrange, so it is not measured then)
    FrameTrack track;
    bool in_task_list = false;        // made with kFrameTaskList: the window list follows it
    bool syncing_text = false;        // copying the title between frame and title bar
};

// The frame's record, or null when window is not a frame.
FrameData* frame_data(Hwnd window);
// The nearest frame at or above window, or kNoWindow.
Hwnd frame_of(Hwnd window);
// Places the controls and the client inside the frame's current size.
void frame_layout(Hwnd frame);
// The client area in frame coordinates, as the layout gives it.
Rect frame_client_area(Hwnd frame);
// The frame's title (its title bar's text when it has one).
size_t frame_title(Hwnd frame, char* out, size_t size);
// The title bar's text changed: the frame's text, icon and window-list entry follow it.
void frame_title_changed(Hwnd frame);

// Minimise, maximise, restore; each asks the client first with Msg::MinMaxFrame.
void frame_minimize(Hwnd frame);
void frame_maximize(Hwnd frame);
void frame_restore(Hwnd frame);
// A system-menu command (kSysCmd...); false when the id is not one.
bool frame_sys_command(Hwnd frame, uint16_t command);
// Enables the system-menu items that fit the frame's state.
void frame_update_sys_menu(Hwnd frame);
// Destroys the minimised icon (when the frame goes away or is restored).
void frame_destroy_icon(Hwnd frame);
// Creates the icon at the bottom of the desktop.
Hwnd frame_create_icon(Hwnd frame);
// Where the icon of a frame minimised now would go (screen coordinates).
Rect frame_icon_slot(Hwnd frame);

// Moving and sizing.
void frame_begin_track(Hwnd frame, uint32_t edges, Point screen_anchor, bool keyboard);
bool frame_track_mouse(Hwnd frame, MsgId msg, Point screen);
bool frame_track_key(Hwnd frame, uint16_t flags, uint16_t vkey);
void frame_end_track(Hwnd frame, bool accept);
// The least size of the frame at this width: its title bar, buttons and menu bar's lines.
Point frame_min_size(const FrameData* f, int32_t width);
// The frame tracking by the keyboard, if any (keys go to it).
Hwnd keyboard_tracking_frame();
// Border hit test in frame coordinates: TrackEdge bits, 0 when not on the sizing border.
uint32_t frame_border_hit(Hwnd frame, Point p);
Pointer pointer_for_edges(uint32_t edges);

// ---- menus ----------------------------------------------------------------------------------
inline constexpr size_t kMenuTextSize = 64;   // an item's text with its "~" and "\t"

struct MenuItem {
    uint16_t id = 0;
    uint16_t style = 0;               // MenuStyle bits
    uint16_t attr = 0;                // MenuAttr bits
    char text[kMenuTextSize] = {};    // code page 850
    std::vector<MenuItem> items;      // the pull-down of a submenu
    Rect rect;                        // bar items: in the menu window; pull-down items: in it
};

enum class MenuKind : uint8_t {
    Bar,      // the menu bar below the title bar
    System,   // the system-menu button at the left of the title bar
    Icon,     // a minimised frame's icon: its system menu, opened above it
};

enum class MenuMode : uint8_t {
    Idle,     // not in use
    Bar,      // a bar item is highlighted (keyboard), no pull-down
    Open,     // a pull-down is shown
};

struct MenuData {
    MenuKind kind = MenuKind::Bar;
    std::vector<MenuItem> items;      // the bar's items (one for the system menu)
    MenuMode mode = MenuMode::Idle;
    int selected = -1;                // highlighted bar item
    int pull_selected = -1;           // highlighted item of the open pull-down
    Hwnd pulldown = kNoWindow;        // the open pull-down window
    bool button_down = false;         // button 1 went down on the menu and is still held
    bool keyboard = false;            // in use from the keyboard
    bool laid_out = false;            // item rectangles are computed for the current width
};

struct MenuCreate {
    MenuKind kind = MenuKind::Bar;
    const MenuTemplate* menu = nullptr;         // bar items from a template, or
    const std::vector<MenuItem>* items = nullptr;   // from a ready list
};

MenuData* menu_data(Hwnd menu);
MenuItem* find_menu_item(std::vector<MenuItem>& items, uint16_t id, bool include_submenus);
void build_menu_items(const MenuItemTemplate* items, size_t count, std::vector<MenuItem>& out,
                      int depth);
std::vector<MenuItem> system_menu_items(uint32_t frame_flags);

// How many lines the menu bar needs across width (its items wrap onto more lines).
int menu_bar_lines(Hwnd menu, int32_t width);
// The menu in use (pull-down open or keyboard mode); keys go to it.
Hwnd active_menu();
// Enters keyboard use with the first item highlighted.
void menu_enter_keyboard(Hwnd menu);
// Opens the pull-down of the bar item whose mnemonic is ch; false when none has it.
bool menu_open_by_mnemonic(Hwnd menu, uint8_t ch);
// Opens the first item's pull-down (the system menu by Alt+Space, the icon by a click).
void menu_open_first(Hwnd menu, bool by_keyboard);
// Leaves use: closes the pull-down, releases the capture.
void menu_end(Hwnd menu);
// A key (down) for the menu in use; true when it took it.
bool menu_key(Hwnd menu, uint16_t vkey, uint8_t ch);

// Shared by the menu window's files (menu_window, menu_draw, menu_keys).
inline bool menu_item_selectable(const MenuItem& item) {
    return !(item.style & kMenuSeparator);
}
inline bool menu_item_choosable(const MenuItem& item) {
    return menu_item_selectable(item) && !(item.attr & kMenuDisabled);
}
inline bool menu_item_has_pulldown(const MenuItem& item) {
    return (item.style & kMenuSubmenu) != 0;
}
void menu_invalidate(Hwnd menu, MenuData* d);
// Takes the mouse capture and the keys.
void menu_take_input(Hwnd menu);
void menu_close_pulldown(MenuData* d);
// Highlights bar item index and opens its pull-down (by_keyboard: with its first item
// highlighted); an item without a pull-down is only highlighted.
void menu_open_pulldown(Hwnd menu, MenuData* d, int index, bool by_keyboard);
// Ends the menu's use and sends the item's command (or help) to the owner.
void menu_choose(Hwnd menu, const MenuItem& item);
void menu_set_pull_selected(Hwnd menu, MenuData* d, int k);
int menu_first_selectable(const MenuItem& bar);
void menu_layout_bar(Hwnd menu, MenuData* d);
int menu_bar_item_at(Hwnd menu, MenuData* d, Point p);
void menu_paint(Hwnd menu, MenuData* d);

// Pull-down windows.
void pulldown_layout(Hwnd menu, MenuItem& bar_item, int32_t* width, int32_t* height);
int pulldown_item_at(const MenuItem& bar_item, Point p);

// Item text: "~" marks the mnemonic (the next character), "\t" starts the key column.
struct ItemText {
    char label[kMenuTextSize] = {};   // without the "~"
    char key[kMenuTextSize] = {};     // after the tab, or empty
    int mnemonic = -1;                // index in label of the underlined character
};
void split_item_text(const char* text, ItemText* out);
// The mnemonic character of an item, folded to lower case; 0 when it has none.
uint8_t item_mnemonic(const char* text);

size_t text_length_of(const char* text);

// ---- drawing helpers ------------------------------------------------------------------------
struct TextCell {
    int32_t ascent = 0;    // pixels above the baseline
    int32_t descent = 0;   // pixels below it
};
TextCell default_font_cell(Ps ps);
// Draws the label with its mnemonic underlined; returns its width.
int32_t draw_item_label(Ps ps, Point baseline, const ItemText& text, Rgb colour);

}  // namespace pm
