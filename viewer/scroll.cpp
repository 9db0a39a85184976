/*
 * Works out how far the view can scroll, moves it on scroll commands and keeps the bars showing
 * the same state. The shared ScrollState counts vertical positions in rows and horizontal ones in
 * pixels. New content or a new size recomputes the limits; a scroll command then becomes a signed
 * step, bounded by those limits, that moves the position and the window together. Painting places
 * its rows from these positions and may raise the horizontal limit afterwards. The rows in view
 * are also translated back to document lines, through byte offsets in hex display.
 */
#include "viewer/scroll.h"

#include <algorithm>

#include "core/document.h"
#include "core/settings.h"
#include "platform/controls/controls.h"
#include "platform/frame/frame.h"
#include "platform/window/window.h"
#include "viewer/fonts.h"
#include "viewer/line_offsets.h"

namespace {

// The line height is positive once the first font is measured; a size notification that arrives
// while the frame is still being made must not divide by zero.
int16_t LineHeight(const FontMetricsCache& font) {
    return font.lineHeight > 0 ? font.lineHeight : 1;
}

// An estimate from the average character width: 100 characters of 8 pixels in a 640-pixel view
// with emInc 12 give 800 - 640 + 12 = 172. Painting raises it when a row proves wider.
int16_t HorizontalLimit(const ScrollState& v, const FontMetricsCache& font) {
    int16_t limit = Wrap16(v.widestRow * font.aveCharWidth - v.clientWidth + font.emInc);
    return limit < 0 ? 0 : limit;
}

// Counts whole rows only: a height of 205 with 20-pixel lines gives 10, though part of an eleventh
// is visible.
int16_t RowsShown(const ScrollState& v, const FontMetricsCache& font) {
    return Wrap16(v.clientHeight / LineHeight(font));
}

int16_t VerticalLimit(const ScrollState& v, const FontMetricsCache& font) {
    // With 50 rows and 10 shown the limit is 40, which puts the last row at the bottom of the
    // view.
    int16_t limit = Wrap16(v.rowCount - RowsShown(v, font));
    return limit < 0 ? 0 : limit;
}

// Range 0 ... limit with the thumb at pos; a bar without room to move is disabled. The thumb
// is as long against the shaft as the visible part (rows or pixels) is against the whole.
void SetBar(pm::Hwnd bar, int16_t pos, int16_t limit, int16_t visible) {
    if (bar == pm::kNoWindow) return;
    pm::send(bar, pm::ScrollMsg::SetScrollBar, pm::make_param(static_cast<uint16_t>(pos), 0),
             pm::make_param(0, static_cast<uint16_t>(limit)));
    uint16_t shown = static_cast<uint16_t>(std::max<int16_t>(visible, 0));
    // Limit plus visible part restores the whole: limit 40 with 10 rows shown sends 10 of 50, a
    // thumb a fifth of the shaft.
    uint16_t whole = static_cast<uint16_t>(std::max<int16_t>(limit, 0) + shown);
    pm::send(bar, pm::ScrollMsg::SetThumbSize, pm::make_param(shown, whole));
    pm::enable_window(bar, limit > 0);
}

// The vertical limit for the view's rows and height, and the bar to match.
void ShowVerticalRange(ScrollState& v, const FontMetricsCache& font) {
    v.vLimit = VerticalLimit(v, font);
    SetBar(v.vScroll, v.vPos, v.vLimit, RowsShown(v, font));
}

void SetThumb(pm::Hwnd bar, int16_t pos) {
    if (bar == pm::kNoWindow) return;
    pm::send(bar, pm::ScrollMsg::SetPos, pm::make_param(static_cast<uint16_t>(pos), 0));
}

int16_t VerticalStep(const ScrollState& v, const FontMetricsCache& font, uint16_t code,
                     int16_t slider) {
    int16_t page = RowsShown(v, font);
    switch (code) {
        case pm::SB_LINEUP: return -1;
        case pm::SB_LINEDOWN: return 1;
        // A page is at least one row, so paging still moves a view too low to hold a whole row.
        case pm::SB_PAGEUP: return std::min<int16_t>(Wrap16(-page), -1);
        case pm::SB_PAGEDOWN: return std::max<int16_t>(page, 1);
        case pm::SB_SLIDERTRACK:
        // The slider reports an absolute position, so the step is its distance from the current
        // one.
        case pm::SB_SLIDERPOSITION: return Wrap16(slider - v.vPos);
        default: return 0;
    }
}

int16_t HorizontalStep(const ScrollState& v, const FontMetricsCache& font, uint16_t code,
                       int16_t slider) {
    switch (code) {
        case pm::SB_LINELEFT: return Wrap16(-font.aveCharWidth);
        case pm::SB_LINERIGHT: return font.aveCharWidth;
        case pm::SB_PAGELEFT: return std::min<int16_t>(Wrap16(-v.clientWidth), -1);
        case pm::SB_PAGERIGHT: return std::max<int16_t>(v.clientWidth, 1);
        case pm::SB_SLIDERTRACK:
        case pm::SB_SLIDERPOSITION: return Wrap16(slider - v.hPos);
        case SB_RIGHTEND: return Wrap16(v.hLimit - v.hPos);
        case SB_LEFTEDGE: return Wrap16(-v.hPos);
        default: return 0;
    }
}

// A position above its limit (after centring) comes back to the limit on any step.
int16_t Clamp(int16_t d, int16_t limit, int16_t pos) {
    // At position 38 with limit 40 a step of 10 becomes 2; at 45 even a step of 0 becomes -5. The
    // lower bound is applied last, so the new position is not negative.
    d = std::min<int16_t>(d, Wrap16(limit - pos));
    return std::max<int16_t>(d, Wrap16(-pos));
}

}  // namespace

void SetViewExtent(ScrollState& v, const FontMetricsCache& font, int16_t rows, int16_t widest,
                   bool reset) {
    // Positions must be cleared before the bars are set below, since those calls also send the
    // thumb positions. Without reset the view keeps its place.
    if (reset) v.hPos = v.vPos = v.hLimit = 0;
    v.rowCount = rows;
    v.widestRow = widest;
    v.hLimit = HorizontalLimit(v, font);
    pm::invalidate(v.window, nullptr, false);
    ShowHorizontalRange(v);
    ShowVerticalRange(v, font);
}

void ShowHorizontalRange(const ScrollState& v) {
    SetBar(v.hScroll, v.hPos, v.hLimit, v.clientWidth);
}

void SetViewExtentForDisplay(ScrollState& view, const FontMetricsCache& font,
                             const Document& document, const DisplayOptions& options, bool reset) {
    if (options.displayMode & DM_HEX)
        SetViewExtent(view, font, Wrap16(document.dataSize / 16 + 1), 100, reset);
    else
        SetViewExtent(view, font, Wrap16(document.lineCount), Wrap16(document.widestLine), reset);
}

void ResizeView(pm::Hwnd window, int16_t width, int16_t height, ScrollState& v,
                const FontMetricsCache& font) {
    v.clientWidth = width;
    v.clientHeight = height;
    // Starts again from the estimate, dropping any widening done by painting, and the position is
    // pulled back before the bar is told of it.
    v.hLimit = HorizontalLimit(v, font);
    v.hPos = std::min(v.hPos, v.hLimit);
    ShowHorizontalRange(v);
    v.vLimit = VerticalLimit(v, font);
    v.vPos = std::min(v.vPos, v.vLimit);
    SetBar(v.vScroll, v.vPos, v.vLimit, RowsShown(v, font));
    pm::invalidate(window, nullptr, true);
}

void ScrollVertically(pm::Hwnd window, uint16_t code, int16_t slider, ScrollState& v,
                      const FontMetricsCache& font) {
    int16_t d = Clamp(VerticalStep(v, font, code, slider), v.vLimit, v.vPos);
    if (d != 0) {
        // The painter reads this position, so it changes before the scroll uncovers new rows.
        v.vPos = Wrap16(v.vPos + d);
        pm::scroll_window(window, 0, d * LineHeight(font), true);
        // During a drag the thumb is left to the user's hand; the final slider position sets it.
        if (code != pm::SB_SLIDERTRACK) SetThumb(v.vScroll, v.vPos);
    } else if (code == pm::SB_SLIDERPOSITION || code == pm::SB_ENDSCROLL) {
        // Tracking may already have moved the view to the final place, leaving no step, yet the
        // thumb must still settle on the row actually reached.
        SetThumb(v.vScroll, v.vPos);
    }
}

void ScrollHorizontally(pm::Hwnd window, uint16_t code, int16_t slider, ScrollState& v,
                        const FontMetricsCache& font) {
    // Without a horizontal bar nothing scrolls sideways, whereas vertical scrolling works without
    // its bar.
    if (v.hScroll == pm::kNoWindow) return;
    int16_t d = Clamp(HorizontalStep(v, font, code, slider), v.hLimit, v.hPos);
    if (d != 0) {
        v.hPos = Wrap16(v.hPos + d);
        pm::scroll_window(window, -d, 0, true);
        if (code != pm::SB_SLIDERTRACK) SetThumb(v.hScroll, v.hPos);
    } else if (code == pm::SB_SLIDERPOSITION || code == pm::SB_ENDSCROLL) {
        SetThumb(v.hScroll, v.hPos);
    }
}

// With 10 rows shown, row 30 gives position 25 and row 2 gives 0. The upper limit is not applied,
// so a row near the end is centred too, with blank space below it.
void CentreRow(ScrollState& v, const FontMetricsCache& font, int16_t row) {
    int16_t pos = Wrap16(row - RowsShown(v, font) / 2);
    v.vPos = pos < 0 ? 0 : pos;
    SetThumb(v.vScroll, v.vPos);
    pm::invalidate(v.window, nullptr, false);
}

uint16_t FirstVisibleLine(const ScrollState& v, const Document& document,
                          const DisplayOptions& options) {
    if (!(options.displayMode & DM_HEX)) return static_cast<uint16_t>(v.vPos);
    // Row 3 starts at byte 48; if that falls inside a line, the next line is the answer.
    return LineAtOrAfterOffset(document, static_cast<uint16_t>(v.vPos * 16));
}

uint16_t LastVisibleLine(const ScrollState& v, const FontMetricsCache& font,
                         const Document& document, const DisplayOptions& options) {
    int16_t fit = RowsShown(v, font);
    if (!(options.displayMode & DM_HEX))
        return static_cast<uint16_t>(
            std::min<int16_t>(Wrap16(v.vPos + fit), Wrap16(v.rowCount - 1)));
    // The byte below the rows shown lies past the buffer once they reach its last row; the
    // offset must not wrap to the start of the file then.
    uint32_t below = static_cast<uint32_t>(v.vPos + fit) * 16u;
    // Position 4090 with 10 rows gives 65600, which cut to 16 bits would be offset 64; the last
    // line is returned instead.
    if (below > 0xFFFF) return document.lineCount ? static_cast<uint16_t>(document.lineCount - 1) : 0;
    return LineAtOrAfterOffset(document, static_cast<uint16_t>(below));
}
