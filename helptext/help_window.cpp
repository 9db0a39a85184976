/*
 * Shows the help text in a scrollable window of its own, drawn in the main view's current font.
 * Creating the window sends the create message, which loads and measures the text, so
 * OpenHelpWindow can place the frame by the measured width straight afterwards. g_help holds the
 * text, colours and placement, and g_helpView the scroll position and client size. Size and scroll
 * messages change that view through the shared scrolling code, and painting turns it into a range
 * of rows. CloseHelpWindow ends all of this and releases the text, so the next opening loads it
 * anew.
 */
#include "helptext/help_window.h"

#include "core/current_font.h"
#include "core/main_window.h"
#include "platform/base/text.h"
#include "platform/controls/controls.h"
#include "platform/frame/frame.h"
#include "platform/gpi/gpi.h"
#include "platform/window/messages.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "viewer/fonts.h"
#include "viewer/paint.h"
#include "viewer/scroll.h"

HelpView g_help;
ScrollState g_helpView;

// Nothing is destroyed or released here, so an open window has to go through CloseHelpWindow
// first.
void ResetHelpWindow() {
    g_help = HelpView{};
    g_helpView = ScrollState{};
}

namespace {

constexpr size_t kStringSize = 80;
// There is no horizontal bar, which is why SetUpScrolling sets its handle to none and the frame is
// made as wide as the widest line.
constexpr uint32_t kHelpFrameFlags =
    pm::kFrameTitleBar | pm::kFrameSysMenu | pm::kFrameSizeBorder | pm::kFrameVertScroll;

// Rows are one line height high; a cache that was never filled must not divide by zero.
int16_t LineHeight() { return g_fontMetrics.lineHeight > 0 ? g_fontMetrics.lineHeight : 1; }

void LoadColours() {
    g_help.background = pm::system_colour(pm::SysColour::HelpBackground);
    g_help.textColour = pm::system_colour(pm::SysColour::HelpText);
    g_help.highlight = pm::system_colour(pm::SysColour::HelpHighlight);
}

// The view starts at the first line; the bar allows as many rows as do not fit the client
// height last recorded.
void SetUpScrolling(pm::Hwnd frame) {
    ScrollState& v = g_helpView;
    v.rowCount = Wrap16(g_help.text.lineCount);
    v.widestRow = 0;
    v.hScroll = pm::kNoWindow;
    v.hPos = v.hLimit = 0;
    v.vScroll = pm::child_by_id(frame, pm::kFidVertScroll);
    // With 40 lines, a client height of 250 and a line height of 16, 15 whole rows fit and the
    // limit is 25. Text shorter than the window would give a negative limit, so that becomes 0.
    int16_t limit = Wrap16(v.rowCount - v.clientHeight / LineHeight());
    v.vLimit = limit < 0 ? 0 : limit;
    v.vPos = 0;
    if (v.vScroll == pm::kNoWindow) return;
    // The slider goes to position 0 in a range from 0 to the limit. With nothing to scroll the bar
    // stays visible but disabled.
    pm::send(v.vScroll, pm::ScrollMsg::SetScrollBar, pm::make_param(0, 0),
             pm::make_param(0, static_cast<uint16_t>(v.vLimit)));
    pm::enable_window(v.vScroll, v.vLimit > 0);
}

void OnCreate(pm::Hwnd window) {
    g_helpView.window = window;
    // The widths are those of the font current at this moment, and the frame's width follows from
    // them.
    LoadMarkupText(g_help.text, ID_HELPTEXT, MeasureRule::Help, g_fontMetrics.widths,
                   g_fontMetrics.emInc);
    // One average width of margin on each side; DrawLine starts ordinary lines after the left one.
    g_help.width =
        Wrap16(static_cast<int16_t>(g_help.text.widest) + 2 * g_fontMetrics.aveCharWidth);
    // g_help.frame is not set yet, as the call that creates the frame has not returned. The frame
    // is therefore reached as the client's parent.
    SetUpScrolling(pm::parent_of(window));
    LoadColours();
}

// Top edge two line heights above the main frame's, right edge two average widths right of its;
// kept on the screen at the top and right only.
void PlaceHelpFrame() {
    pm::Rect main = pm::window_rect(g_app.mainFrame);
    int16_t sw = Wrap16(pm::system_value(pm::SysValue::ScreenWidth));
    int16_t sh = Wrap16(pm::system_value(pm::SysValue::ScreenHeight));
    int16_t w = g_help.width;
    int16_t h = Wrap16(15 * g_fontMetrics.lineHeight + g_fontMetrics.maxDescender);
    // y is the lower edge. With the main frame at 100 and 300 high, a line height of 16 and a
    // descender of 4, h is 244 and y is 400 + 32 - 244 = 188, which puts the top at 432.
    int16_t y = Wrap16(main.bottom + main.height() + 2 * g_fontMetrics.lineHeight - h);
    int16_t x = Wrap16(main.left + main.width() + 2 * g_fontMetrics.aveCharWidth - w);
    if (y + h > sh) y = Wrap16(sh - h);
    if (x + w > sw) x = Wrap16(sw - w);
    g_help.x = x;
    g_help.y = y;
    g_help.height = h;
    pm::set_window_pos(g_help.frame, pm::kBehindTop, x, y, w, h,
                       pm::kPosMove | pm::kPosSize | pm::kPosZOrder | pm::kPosActivate);
}

// A key row: the key name in the highlight colour, one character at a time, then the
// description from its column. Returns the description and its length through text and n.
void DrawKeyName(pm::Ps ps, const char*& text, int32_t& n, int32_t y) {
    int32_t x = g_fontMetrics.aveCharWidth;
    pm::gpi_set_colour(ps, g_help.highlight);
    int32_t k = 0;
    // Each character is placed by the cached width table, so x advances by exactly the width of
    // the one just drawn.
    while (k < n && text[k] != '\t') {
        pm::gpi_char_string_at(ps, pm::Point{x, y}, 1, text + k);
        x += TextWidth(text + k, 1, g_fontMetrics.widths);
        ++k;
    }
    // A key row without a TAB is a key name alone.
    int32_t skip = k < n ? k + 1 : n;
    // The TAB is skipped along with the name: "F1", a TAB and "Help" have n = 7, the loop stops at
    // 2, 3 characters are skipped and "Help" remains with n = 4.
    text += skip;
    n -= skip;
}

void DrawLine(pm::Ps ps, const char* line, int32_t y, int16_t clientWidth) {
    const char* text = line + 1;
    // The markup code in front is not counted. An empty line gives -1 and is caught by the test
    // before drawing.
    int32_t n = static_cast<int32_t>(pm::text_length(line, kMarkupLineSize)) - 1;
    int32_t x = g_fontMetrics.aveCharWidth;
    pm::Rgb colour = g_help.textColour;
    switch (line[0]) {
        case kCodeDescription: x = 10 * g_fontMetrics.aveCharWidth; break;
        case kCodeKey:
            DrawKeyName(ps, text, n, y);
            // The description column is fixed, whatever the length of the key name, so that
            // descriptions line up from row to row.
            x = 10 * g_fontMetrics.emInc;
            break;
        case kCodeSubject: colour = g_help.highlight; break;
        case kCodeTitle:
            x = clientWidth / 2 -
                TextWidth(text, static_cast<uint16_t>(n > 0 ? n : 0), g_fontMetrics.widths) / 2;
            colour = g_help.highlight;
            break;
        default: break;
    }
    if (n <= 0) return;
    // Set only now, because DrawKeyName leaves the highlight colour selected.
    pm::gpi_set_colour(ps, colour);
    pm::gpi_char_string_at(ps, pm::Point{x, y}, n, text);
}

void PaintHelp(pm::Ps ps, const pm::Rect& update) {
    pm::gpi_set_rgb_mode(ps);
    pm::gpi_erase(ps);
    pm::gpi_fill_rect(ps, update, g_help.background);
    int32_t fontId = g_fontMetrics.fontId;
    // The font must be created in each presentation space before it can be selected. An id of 0
    // means that the default font is in use, and there is then nothing to create or delete.
    if (fontId != 0 &&
        CreateCatalogFont(ps, g_fontCatalog, fontId, g_fontMetrics.face, g_fontMetrics.size,
                          g_fontMetrics.attributes) != 0)
        pm::gpi_set_char_set(ps, fontId);
    const ScrollState& v = g_helpView;
    int16_t L = LineHeight();
    // Rows count down from the top while y grows upwards. With a client height of 240, a line
    // height of 16, vPos 5 and an update from 150 to 200, the first row is 40 / 16 + 5 = 7.
    int16_t first = Wrap16((v.clientHeight - update.top) / L + v.vPos);
    if (first < 0) first = 0;
    // One past the last row touched: in the same example 90 / 16 + 5 + 1 = 11, so rows 7 to 10 are
    // drawn. The added 1 takes in a row that is only partly covered.
    int16_t end = Wrap16((v.clientHeight - update.bottom) / L + v.vPos + 1);
    if (end > v.rowCount) end = v.rowCount;
    // The baseline lies one descender above the row's lower edge. Row 7 of the example is the
    // third visible one, so its lower edge is 240 - 3 * 16 = 192.
    int32_t y = v.clientHeight - (first - v.vPos + 1) * L + g_fontMetrics.maxDescender;
    char line[kMarkupLineSize];
    for (int16_t i = first; i < end; ++i) {
        CopyMarkupLine(g_help.text, static_cast<uint16_t>(i), line);
        DrawLine(ps, line, y, v.clientWidth);
        y -= L;
    }
    // The font must not be the current one when its id is deleted.
    pm::gpi_set_char_set(ps, 0);
    if (fontId != 0) pm::gpi_delete_set_id(ps, fontId);
}

void OnPaint(pm::Hwnd window) {
    pm::Rect update;
    pm::Ps ps = pm::begin_paint(window, &update);
    PaintHelp(ps, update);
    pm::end_paint(ps);
}

// Esc closes; the scrolling keys go through the scroll bar, which answers with scroll
// notifications; releases do nothing.
pm::Result OnChar(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    uint16_t flags = pm::param_low(p1);
    if (flags & pm::kKeyUp) return 0;
    // A key without a virtual code becomes 0, matches no case and gets the default handling.
    uint16_t vkey = (flags & pm::kKeyVirtual) ? pm::param_high(p2) : 0;
    switch (vkey) {
        // The window is destroyed inside this call, so nothing may use its handle afterwards.
        case pm::VK_ESC: CloseHelpWindow(); return 0;
        case pm::VK_PAGEUP:
        case pm::VK_PAGEDOWN:
        case pm::VK_UP:
        case pm::VK_DOWN:
            if (g_helpView.vScroll == pm::kNoWindow) return 0;
            return pm::send(g_helpView.vScroll, msg, p1, p2);
        default: return pm::default_window_proc(window, msg, p1, p2);
    }
}

}  // namespace

int OpenHelpWindow() {
    // There is only one help window; a second request brings it to the front and counts as
    // success.
    if (g_help.frame != pm::kNoWindow) {
        pm::set_active_window(g_help.frame);
        return 1;
    }
    char title[kStringSize];
    pm::load_string(IDS_HELPCLASS, title, sizeof title);
    g_help.frame = pm::create_standard_window(pm::kDesktop, 0, kHelpFrameFlags, title, title,
                                              pm::kStyleSyncPaint, 0, &g_help.client);
    if (g_help.frame == pm::kNoWindow) {
        g_help.client = pm::kNoWindow;
        return 0;
    }
    // The frame is placed while still hidden, so it first appears at its final position and size.
    PlaceHelpFrame();
    pm::show_window(g_help.frame, true);
    pm::set_active_window(g_help.frame);
    return 1;
}

void CloseHelpWindow() {
    if (g_help.frame != pm::kNoWindow) {
        // The handles are cleared first, so that a close arriving while the window is being
        // destroyed finds no frame and does not destroy it twice.
        pm::Hwnd frame = g_help.frame;
        g_help.frame = pm::kNoWindow;
        g_help.client = pm::kNoWindow;
        g_helpView.vScroll = pm::kNoWindow;
        g_helpView.window = pm::kNoWindow;
        pm::destroy_window(frame);
    }
    // Released after the window is gone, since painting reads the text until then.
    if (g_help.text.text != nullptr) ReleaseMarkupText(g_help.text);
}

pm::Result HELPPROC(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    switch (msg) {
        case pm::Msg::Create: OnCreate(window); return 0;
        case pm::Msg::Size:
            // The new width is in the low half and the new height in the high half, both signed.
            ResizeView(window, static_cast<int16_t>(pm::param_low(p2)),
                       static_cast<int16_t>(pm::param_high(p2)), g_helpView, g_fontMetrics);
            return 0;
        // The text hangs from the top edge, so the picture kept during a resize must be aligned
        // there and not at the bottom, where the coordinates start.
        case pm::Msg::CalcValidRects: return pm::kValidLeftTop;
        case pm::Msg::Activate:
            if (pm::param_low(p1) != 0 && pm::param_high(p1) != 0) pm::set_focus(window);
            return 0;
        case pm::Msg::Paint: OnPaint(window); return 0;
        case pm::Msg::Close: CloseHelpWindow(); return 0;
        // Only the stored colours are refreshed; the next paint uses them.
        case pm::Msg::SysColorChange: LoadColours(); return 0;
        case pm::Msg::VScroll:
            // The scroll command is in the high half and the slider position in the low half.
            ScrollVertically(window, pm::param_high(p2), static_cast<int16_t>(pm::param_low(p2)),
                             g_helpView, g_fontMetrics);
            return 0;
        case pm::Msg::EraseBackground: return 1;
        case pm::Msg::Char: return OnChar(window, msg, p1, p2);
        default: return pm::default_window_proc(window, msg, p1, p2);
    }
}
