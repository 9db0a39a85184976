/*
 * Keeps the scroll position, limits and scroll bars of a view in step with its content and window
 * size. Limits are derived from the content extent, the client size and the current font's
 * metrics, so they are worked out again when the extent or size changes, before a bar is updated
 * from them. A scroll request becomes a signed step, is clamped to the limits, then moves the
 * stored position, the window's pixels and the thumb together. The visible-line functions turn the
 * main view's vertical position back into text lines, going through byte offsets in hex display.
 */
#include "viewer/scroll.h"

#include <algorithm>

#include "app/settings.h"
#include "app/shell.h"
#include "document/document.h"
#include "platform/frame/frame.h"
#include "platform/window/window.h"
#include "viewer/fonts.h"
#include "viewer/line_offsets.h"

ScrollState g_mainView;
ScrollState g_helpView;

namespace {

int16_t S16(int32_t v) { return static_cast<int16_t>(v); }

// The line height is positive once the first font is measured; a size notification that arrives
// while the frame is still being made must not divide by zero.
int16_t LineHeight() { return g_fontMetrics.lineHeight > 0 ? g_fontMetrics.lineHeight : 1; }

// The extra emInc leaves a margin after the widest row: 100 characters of 8 pixels in a 640-pixel
// client with an emInc of 16 give 800 - 640 + 16 = 176.
int16_t HorizontalLimit(const ScrollState& v) {
    int16_t limit = S16(v.widestRow * g_fontMetrics.aveCharWidth - v.clientWidth + g_fontMetrics.emInc);
    return limit < 0 ? 0 : limit;
}

// Only whole rows count as visible, so the last row can be scrolled fully into view: 100 rows,
// height 330 and line height 16 give 100 - 20 = 80.
int16_t VerticalLimit(const ScrollState& v) {
    int16_t limit = S16(v.rowCount - v.clientHeight / LineHeight());
    return limit < 0 ? 0 : limit;
}

// Range 0 ... limit with the thumb at pos; a bar without room to move is disabled. The thumb
// is as long against the shaft as the visible part (rows or pixels) is against the whole.
void SetBar(pm::Hwnd bar, int16_t pos, int16_t limit, int16_t visible) {
    if (bar == pm::kNoWindow) return;
    pm::send(bar, pm::ScrollMsg::SetScrollBar, pm::make_param(static_cast<uint16_t>(pos), 0),
             pm::make_param(0, static_cast<uint16_t>(limit)));
    uint16_t shown = static_cast<uint16_t>(std::max<int16_t>(visible, 0));
    // The limit is the whole minus the visible part, so adding them restores the whole: 80 + 20
    // shows a thumb of 20 in 100.
    uint16_t whole = static_cast<uint16_t>(std::max<int16_t>(limit, 0) + shown);
    pm::send(bar, pm::ScrollMsg::SetThumbSize, pm::make_param(shown, whole));
    pm::enable_window(bar, limit > 0);
}

int16_t RowsShown(const ScrollState& v) { return S16(v.clientHeight / LineHeight()); }

void SetThumb(pm::Hwnd bar, int16_t pos) {
    if (bar == pm::kNoWindow) return;
    pm::send(bar, pm::ScrollMsg::SetPos, pm::make_param(static_cast<uint16_t>(pos), 0));
}

int16_t VerticalStep(const ScrollState& v, uint16_t code, int16_t slider) {
    int16_t page = S16(v.clientHeight / LineHeight());
    switch (code) {
        case pm::SB_LINEUP: return -1;
        case pm::SB_LINEDOWN: return 1;
        // A client lower than one row makes the page 0; the bound of one row keeps paging moving.
        case pm::SB_PAGEUP: return std::min<int16_t>(S16(-page), -1);
        case pm::SB_PAGEDOWN: return std::max<int16_t>(page, 1);
        case pm::SB_SLIDERTRACK:
        case pm::SB_SLIDERPOSITION: return S16(slider - v.vPos);
        default: return 0;
    }
}

int16_t HorizontalStep(const ScrollState& v, uint16_t code, int16_t slider) {
    switch (code) {
        case pm::SB_LINELEFT: return S16(-g_fontMetrics.aveCharWidth);
        case pm::SB_LINERIGHT: return g_fontMetrics.aveCharWidth;
        case pm::SB_PAGELEFT: return std::min<int16_t>(S16(-v.clientWidth), -1);
        case pm::SB_PAGERIGHT: return std::max<int16_t>(v.clientWidth, 1);
        case pm::SB_SLIDERTRACK:
        case pm::SB_SLIDERPOSITION: return S16(slider - v.hPos);
        case SB_RIGHTEND: return S16(v.hLimit - v.hPos);
        case SB_LEFTEDGE: return S16(-v.hPos);
        default: return 0;
    }
}

// A position above its limit (after centring) comes back to the limit on any step.
int16_t Clamp(int16_t d, int16_t limit, int16_t pos) {
    d = std::min<int16_t>(d, S16(limit - pos));
    return std::max<int16_t>(d, S16(-pos));
}

}  // namespace

void SetViewExtent(int16_t rows, int16_t widest, bool reset) {
    ScrollState& v = g_mainView;
    if (reset) v.hPos = v.vPos = v.hLimit = 0;
    v.rowCount = rows;
    v.widestRow = widest;
    // Replaces any limit the painter had raised for a wider row; painting such a row raises it
    // again.
    v.hLimit = HorizontalLimit(v);
    pm::invalidate(g_app.mainClient, nullptr, false);
    ShowHorizontalRange(v);
    v.vLimit = VerticalLimit(v);
    SetBar(v.vScroll, v.vPos, v.vLimit, RowsShown(v));
}

void ShowHorizontalRange(const ScrollState& v) {
    SetBar(v.hScroll, v.hPos, v.hLimit, v.clientWidth);
}

void SetViewExtentForDisplay(bool reset) {
    if (g_options.displayMode & DM_HEX)
        SetViewExtent(S16(g_document.dataSize / 16 + 1), 100, reset);
    else
        SetViewExtent(S16(g_document.lineCount), S16(g_document.widestLine), reset);
}

void ResizeView(pm::Hwnd window, int16_t width, int16_t height, ScrollState* view) {
    ScrollState& v = *view;
    v.clientWidth = width;
    v.clientHeight = height;
    v.hLimit = HorizontalLimit(v);
    // Growing the window lowers the limits, so positions are pulled back before the bars receive
    // them.
    v.hPos = std::min(v.hPos, v.hLimit);
    ShowHorizontalRange(v);
    v.vLimit = VerticalLimit(v);
    v.vPos = std::min(v.vPos, v.vLimit);
    SetBar(v.vScroll, v.vPos, v.vLimit, RowsShown(v));
    pm::invalidate(window, nullptr, true);
}

void ScrollVertically(pm::Hwnd window, uint16_t code, int16_t slider, ScrollState* view) {
    ScrollState& v = *view;
    int16_t d = Clamp(VerticalStep(v, code, slider), v.vLimit, v.vPos);
    if (d != 0) {
        v.vPos = S16(v.vPos + d);
        // Window y coordinates grow upwards, so a positive step moves the content up and uncovers
        // rows at the bottom.
        pm::scroll_window(window, 0, d * LineHeight(), true);
        // While the slider is being dragged the thumb already follows the pointer, so it is set
        // only for other codes.
        if (code != pm::SB_SLIDERTRACK) SetThumb(v.vScroll, v.vPos);
    } else if (code == pm::SB_SLIDERPOSITION || code == pm::SB_ENDSCROLL) {
        // A drag may end with no step left; this puts the thumb exactly on the stored row.
        SetThumb(v.vScroll, v.vPos);
    }
}

void ScrollHorizontally(pm::Hwnd window, uint16_t code, int16_t slider, ScrollState* view) {
    ScrollState& v = *view;
    if (v.hScroll == pm::kNoWindow) return;
    int16_t d = Clamp(HorizontalStep(v, code, slider), v.hLimit, v.hPos);
    if (d != 0) {
        v.hPos = S16(v.hPos + d);
        pm::scroll_window(window, -d, 0, true);
        if (code != pm::SB_SLIDERTRACK) SetThumb(v.hScroll, v.hPos);
    } else if (code == pm::SB_SLIDERPOSITION || code == pm::SB_ENDSCROLL) {
        SetThumb(v.hScroll, v.hPos);
    }
}

void CentreRow(int16_t row) {
    ScrollState& v = g_mainView;
    // Row 50 with 20 rows shown puts row 40 at the top. Only the lower bound is applied here.
    int16_t pos = S16(row - (v.clientHeight / LineHeight()) / 2);
    v.vPos = pos < 0 ? 0 : pos;
    SetThumb(v.vScroll, v.vPos);
    pm::invalidate(g_app.mainClient, nullptr, false);
}

uint16_t FirstVisibleLine() {
    const ScrollState& v = g_mainView;
    if (!(g_options.displayMode & DM_HEX)) return static_cast<uint16_t>(v.vPos);
    // Each hex row covers 16 bytes, so top row 10 asks for the first line starting at or after
    // offset 160.
    return LineAtOrAfterOffset(static_cast<uint16_t>(v.vPos * 16));
}

uint16_t LastVisibleLine() {
    const ScrollState& v = g_mainView;
    int16_t fit = S16(v.clientHeight / LineHeight());
    if (!(g_options.displayMode & DM_HEX))
        return static_cast<uint16_t>(std::min<int16_t>(S16(v.vPos + fit), S16(v.rowCount - 1)));
    // The byte below the rows shown lies past the buffer once they reach its last row; the
    // offset must not wrap to the start of the file then.
    uint32_t below = static_cast<uint32_t>(v.vPos + fit) * 16u;
    if (below > 0xFFFF) return g_document.lineCount ? static_cast<uint16_t>(g_document.lineCount - 1) : 0;
    return LineAtOrAfterOffset(static_cast<uint16_t>(below));
}
