#include "viewer/paint.h"

#include <cstring>

#include "core/document.h"
#include "core/settings.h"
#include "platform/frame/frame.h"
#include "platform/window/window.h"
#include "viewer/fonts.h"
#include "viewer/formatter.h"
#include "viewer/scroll.h"

ViewColours g_viewColours;
int32_t g_increments[kIncrementCount];

void ResetViewColours() { g_viewColours = ViewColours{}; }

namespace {

constexpr char kTab = 9;
constexpr char kTabGlyph = static_cast<char>(255);
constexpr int kHexFieldStart = 41;   // the character field of a hex row
constexpr int kHexFieldLength = 16;

// A tab spacing of 0 (tab interval 0, or a space without width) would divide by zero: such a
// TAB advances by the width of one space instead.
int32_t TabSpacing(uint8_t tabInterval) {
    return tabInterval * g_fontMetrics.widths[static_cast<uint8_t>(' ')];
}

void DrawPiece(pm::Ps ps, const char* text, int32_t count, const int32_t* increments) {
    if (count > 0) pm::gpi_char_string_pos(ps, count, text, increments);
}

// Draws the part of a row (text, or a hex row's character field) with the match inverted.
void DrawPart(pm::Ps ps, const char* part, int32_t length, bool hasMatch, int32_t m, int32_t n) {
    int32_t done = 0;
    if (hasMatch) {
        if (m > length) m = length;
        if (m < 0) m = 0;
        if (n > length - m) n = length - m;
        DrawPiece(ps, part, m, g_increments);
        pm::gpi_set_back_colour(ps, g_viewColours.highlight);
        pm::gpi_set_back_mix(ps, pm::BackMix::Overpaint);
        pm::gpi_set_colour(ps, g_viewColours.background);
        DrawPiece(ps, part + m, n, g_increments + m);
        pm::gpi_set_back_colour(ps, g_viewColours.background);
        pm::gpi_set_back_mix(ps, pm::BackMix::LeaveAlone);
        pm::gpi_set_colour(ps, g_viewColours.text);
        done = m + n;
    }
    DrawPiece(ps, part + done, length - done, g_increments + done);
}

// Raises the horizontal limit when a row turned out wider than it allows; never lowers it.
void WidenHorizontalRange(ScrollState& v, int32_t widest) {
    int16_t candidate = static_cast<int16_t>(static_cast<int16_t>(widest) - v.clientWidth +
                                             g_fontMetrics.emInc);
    if (candidate <= v.hLimit) return;
    v.hLimit = candidate;
    ShowHorizontalRange(v);
}

}  // namespace

int32_t TextWidth(const char* text, uint16_t count, const int32_t* widths) {
    int32_t total = 0;
    for (uint16_t k = 0; k < count && text[k] != 0; ++k) total += widths[static_cast<uint8_t>(text[k])];
    return total;
}

int32_t CharIncrements(char* text, uint16_t count, int32_t* increments, uint8_t tabInterval) {
    int32_t spacing = TabSpacing(tabInterval);
    int32_t total = 0;
    for (uint16_t k = 0; k < count && text[k] != 0; ++k) {
        int32_t inc;
        if (text[k] == kTab) {
            inc = spacing > 0 ? (total / spacing + 1) * spacing - total : g_fontMetrics.widths[static_cast<uint8_t>(' ')];
            text[k] = kTabGlyph;
        } else {
            inc = g_fontMetrics.widths[static_cast<uint8_t>(text[k])];
        }
        increments[k] = inc;
        total += inc;
    }
    return total;
}

char* DrawHexRow(pm::Ps ps, char* rowText) {
    int32_t em = g_fontMetrics.emInc;
    for (int i = 0; i < 9; ++i) g_increments[i] = em;
    g_increments[4] = g_fontMetrics.widths[static_cast<uint8_t>(':')];
    pm::gpi_char_string_pos(ps, 9, rowText, g_increments);
    const char* p = rowText + 9;
    for (int group = 0; group < 2; ++group) {
        pm::Point at = pm::gpi_position(ps);
        pm::gpi_move(ps, pm::Point{at.x + em, at.y});
        g_increments[0] = g_increments[1] = em;
        for (int j = 0; j < 8; ++j, p += 2) {
            pm::gpi_set_colour(ps, j % 2 == 0 ? g_viewColours.highlight : g_viewColours.text);
            pm::gpi_char_string_pos(ps, 2, p, g_increments);
        }
    }
    pm::Point at = pm::gpi_position(ps);
    pm::gpi_move(ps, pm::Point{at.x + em, at.y});
    pm::gpi_set_colour(ps, g_viewColours.text);
    return rowText + kHexFieldStart;
}

int32_t PaintView(pm::Ps ps, const pm::Rect& update, ScrollState& v, const Document& document,
                  const DisplayOptions& options) {
    // 1. Clear to the background.
    pm::gpi_set_rgb_mode(ps);
    pm::gpi_erase(ps);
    pm::gpi_fill_rect(ps, update, g_viewColours.background);
    pm::gpi_set_colour(ps, g_viewColours.text);
    // Without a buffer there is nothing to show. A failed open empties the path but keeps the
    // previous file's buffer, which stays on show.
    if (document.buffer == nullptr) return 0;

    // 2. The current font, when one has been applied.
    if (g_fontMetrics.fontId != 0) {
        CreateCatalogFont(ps, g_fontMetrics.fontId, g_fontMetrics.face, g_fontMetrics.size,
                          g_fontMetrics.attributes);
        pm::gpi_set_char_set(ps, g_fontMetrics.fontId);
    }

    // 3. The rows that meet the area, and the first one's origin.
    int16_t lh = g_fontMetrics.lineHeight > 0 ? g_fontMetrics.lineHeight : 1;
    int32_t first = (v.clientHeight - update.top) / lh + v.vPos;
    if (first < 0) first = 0;
    // The last row is the one holding the area's lowest pixel: a row whose band lies wholly
    // below the area (its top edge on the area's bottom edge) is not formatted.
    int32_t end = (v.clientHeight - update.bottom - 1) / lh + v.vPos + 1;
    if (end > v.rowCount) end = v.rowCount;
    int32_t x = g_fontMetrics.aveCharWidth - v.hPos;
    int32_t y = v.clientHeight - (first - v.vPos + 1) * lh + g_fontMetrics.maxDescender;
    bool hex = (options.displayMode & DM_HEX) != 0;

    // 4. Each row: format, draw the hex fields, then the text part with the match inverted.
    int32_t widest = 0;
    char row[256];
    for (int32_t i = first; i < end; ++i, y -= lh) {
        pm::gpi_move(ps, pm::Point{x, y});
        uint16_t m = 0, n = 0;
        int hasMatch = FormatRow(document, options, static_cast<uint16_t>(i), row, &m, &n);
        char* part = row;
        int32_t mc = m;
        if (hex) {
            part = DrawHexRow(ps, row);
            mc = m - kHexFieldStart;
        }
        int32_t length = static_cast<int32_t>(strnlen(part, hex ? kHexFieldLength : 254));
        int32_t w = CharIncrements(part, static_cast<uint16_t>(length), g_increments,
                                   options.tabInterval);
        DrawPart(ps, part, length, hasMatch != 0, mc, n);
        if (w > widest) widest = w;
    }

    // 5. Back to the default font, and the range widened for rows wider than it allows.
    pm::gpi_set_char_set(ps, 0);
    pm::gpi_delete_set_id(ps, g_fontMetrics.fontId);
    WidenHorizontalRange(v, widest);
    return end > first ? end - first : 0;
}
