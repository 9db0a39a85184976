/*
 * Receives the messages of the main window's client area and hands the work to the view, command,
 * help and banner code. WNDPROC is the entry point; scroll bars and keys meet in the same two
 * scrolling functions, while menu commands go to ExecuteCommand. The handlers share the view,
 * document, options, font metrics and colour records. Create must come first, since it stores the
 * window handles and colours that later messages and the title rely on.
 */
#include "app/wndproc.h"

#include "app/shell.h"
#include "core/current_font.h"
#include "core/document.h"
#include "core/main_view.h"
#include "core/settings.h"
#include "helptext/banner.h"
#include "helptext/help_window.h"
#include "platform/frame/frame.h"
#include "platform/gpi/gpi.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "viewer/paint.h"
#include "viewer/scroll.h"

ViewColours g_viewColours;

void ResetViewColours() { g_viewColours = ViewColours{}; }

namespace {

// What a key does in the main view.
enum class KeyAction : uint8_t { Default, ScrollV, ScrollH, CentreFirst, CentreLast, Help };
// For the two scroll actions the code is a scroll-bar command, the same kind a scroll-bar message
// carries; the other actions ignore it, hence the zeros in their rows.
struct KeyBinding {
    uint16_t vkey;
    KeyAction plain;        // without Ctrl
    uint16_t plainCode;
    KeyAction ctrl;         // with Ctrl
    uint16_t ctrlCode;
};

// Ctrl matters only for PgUp, PgDn, Home and End; Shift and Alt are not looked at.
constexpr KeyBinding kKeys[] = {
    {pm::VK_PAGEUP, KeyAction::ScrollV, pm::SB_PAGEUP, KeyAction::ScrollH, pm::SB_PAGELEFT},
    {pm::VK_PAGEDOWN, KeyAction::ScrollV, pm::SB_PAGEDOWN, KeyAction::ScrollH, pm::SB_PAGERIGHT},
    {pm::VK_HOME, KeyAction::ScrollH, SB_LEFTEDGE, KeyAction::CentreFirst, 0},
    {pm::VK_END, KeyAction::ScrollH, SB_RIGHTEND, KeyAction::CentreLast, 0},
    {pm::VK_LEFT, KeyAction::ScrollH, pm::SB_LINELEFT, KeyAction::ScrollH, pm::SB_LINELEFT},
    {pm::VK_RIGHT, KeyAction::ScrollH, pm::SB_LINERIGHT, KeyAction::ScrollH, pm::SB_LINERIGHT},
    {pm::VK_UP, KeyAction::ScrollV, pm::SB_LINEUP, KeyAction::ScrollV, pm::SB_LINEUP},
    {pm::VK_DOWN, KeyAction::ScrollV, pm::SB_LINEDOWN, KeyAction::ScrollV, pm::SB_LINEDOWN},
    {pm::VK_F1, KeyAction::Help, 0, KeyAction::Help, 0},
};

// Runs at creation and again when the system colours change, so that OnPaint can draw from the
// stored copy.
void ReadColours() {
    g_viewColours.text = pm::system_colour(pm::SysColour::WindowText);
    g_viewColours.background = pm::system_colour(pm::SysColour::WindowBackground);
    g_viewColours.highlight = pm::system_colour(pm::SysColour::WindowStaticText);
}

// The frame's scroll bars and title bar must already exist here, as they are looked up by id among
// the parent's children. The menu handle is not taken here; InitApplication fetches it once the
// frame has been made.
void OnCreate(pm::Hwnd window) {
    pm::Hwnd frame = pm::parent_of(window);
    g_mainView.window = window;
    g_mainView.hScroll = pm::child_by_id(frame, pm::kFidHorzScroll);
    g_mainView.vScroll = pm::child_by_id(frame, pm::kFidVertScroll);
    g_app.titleBar = pm::child_by_id(frame, pm::kFidTitleBar);
    ReadColours();
}

void OnPaint(pm::Hwnd window) {
    pm::Rect update;
    pm::Ps ps = pm::begin_paint(window, &update);
    const int32_t rows = PaintView(ps, update, g_mainView, g_fontMetrics, g_document, g_options,
                                   g_fontCatalog, g_viewColours);
    pm::end_paint(ps);
    // The file's text is on show: what a first frame worth timing shows.
    if (rows > 0) pm::mark_content_drawn(window);
}

// F1 and the help item.
void OpenHelp() { OpenHelpWindow(); }

// The last row: in hex display the row after the data (data size / 16), else the last line.
int16_t LastRow() {
    // 100 bytes give 100 / 16 = 6, the row with the last four bytes; 96 bytes also give 6, one
    // past the last full row, which is 5.
    if (g_options.displayMode & DM_HEX) return static_cast<int16_t>(g_document.dataSize / 16);
    return static_cast<int16_t>(g_document.lineCount - 1);
}

// True means the key is used up and OnChar answers 0; false sends it on to the default procedure.
// The scrolls pass 0 where a scroll-bar message has its slider position, since line, page and edge
// codes need none.
bool RunKeyAction(pm::Hwnd window, KeyAction action, uint16_t code) {
    switch (action) {
        case KeyAction::ScrollV:
            ScrollVertically(window, code, 0, g_mainView, g_fontMetrics);
            return true;
        case KeyAction::ScrollH:
            ScrollHorizontally(window, code, 0, g_mainView, g_fontMetrics);
            return true;
        case KeyAction::CentreFirst: CentreRow(g_mainView, g_fontMetrics, 0); return true;
        case KeyAction::CentreLast: CentreRow(g_mainView, g_fontMetrics, LastRow()); return true;
        case KeyAction::Help: OpenHelp(); return true;
        case KeyAction::Default: return false;
    }
    return false;
}

pm::Result OnChar(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    uint16_t flags = pm::param_low(p1);
    // Releases stop here, so that one keystroke does not act twice.
    if (flags & pm::kKeyUp) return 0;
    // A key without the virtual flag gets 0, which the loop refuses to match, so ordinary
    // characters go to the default procedure.
    uint16_t vkey = (flags & pm::kKeyVirtual) ? pm::param_high(p2) : 0;
    bool ctrl = (flags & pm::kKeyCtrl) != 0;
    for (const KeyBinding& key : kKeys) {
        if (key.vkey != vkey || vkey == 0) continue;
        if (RunKeyAction(window, ctrl ? key.ctrl : key.plain, ctrl ? key.ctrlCode : key.plainCode))
            return 0;
        break;
    }
    return pm::default_window_proc(window, msg, p1, p2);
}

// Whatever timer it names, a timer message ends the banner's display time.
void OnTimer(pm::Hwnd window) {
    // A timer goes on firing until it is stopped, so that is done before the banner is ended.
    pm::stop_timer(window, kBannerTimerId);
    EndBanner();
}

void OnClose() {
    CloseHelpWindow();
    // The main frame is not destroyed here: the quit message ends the loop in RunPagrel, and
    // Shutdown then destroys it.
    pm::post_quit();
}

// The help window goes when the main window is minimised; a restore does not bring it back.
void OnMinMax(pm::Param p1) {
    const auto* pos = pm::param_ptr<const pm::WindowPos>(p1);
    if (pos && (pos->flags & pm::kPosMinimize)) CloseHelpWindow();
}

}  // namespace

pm::Result WNDPROC(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    switch (msg) {
        case pm::Msg::Create: OnCreate(window); return 0;
        case pm::Msg::Size:
            ResizeView(window, static_cast<int16_t>(pm::param_low(p2)),
                       static_cast<int16_t>(pm::param_high(p2)), g_mainView, g_fontMetrics);
            return 0;
        case pm::Msg::CalcValidRects: return pm::kValidLeftTop;
        case pm::Msg::Activate:
            if (pm::param_low(p1) != 0 && pm::param_high(p1) != 0) pm::set_focus(window);
            return 0;
        case pm::Msg::Command: ExecuteCommand(window, pm::param_low(p1)); return 0;
        case pm::Msg::Help: OpenHelp(); return 0;
        case pm::Msg::Paint: OnPaint(window); return 0;
        case pm::Msg::Timer: OnTimer(window); return 0;
        case pm::Msg::Close: OnClose(); return 0;
        case pm::Msg::SysColorChange: ReadColours(); return 0;
        case pm::Msg::VScroll:
            ScrollVertically(window, pm::param_high(p2), static_cast<int16_t>(pm::param_low(p2)),
                             g_mainView, g_fontMetrics);
            return 0;
        case pm::Msg::HScroll:
            ScrollHorizontally(window, pm::param_high(p2), static_cast<int16_t>(pm::param_low(p2)),
                               g_mainView, g_fontMetrics);
            return 0;
        case pm::Msg::MinMaxFrame: OnMinMax(p1); return 0;
        case pm::Msg::EraseBackground: return 1;
        case pm::Msg::Char: return OnChar(window, msg, p1, p2);
        case UM_DOCUMENTCHANGED:
            // Any value but Loaded is treated as an emptied document.
            ShowDocumentChange(static_cast<DocumentChange>(pm::param_low(p1)));
            return 0;
        case pm::Msg::DropFile: OpenDroppedFile(pm::param_ptr<const char>(p1)); return 0;
        default: return pm::default_window_proc(window, msg, p1, p2);
    }
}
