#include "viewer/paint.h"

#include <cstring>

#include "core/document.h"
#include "core/settings.h"
#include "platform/frame/frame.h"
#include "platform/window/window.h"
#include "viewer/fonts.h"
#include "viewer/formatter.h"
#include "viewer/scroll.h"

namespace {

constexpr char kTab = 9;
constexpr char kTabGlyph = static_cast<char>(255);
constexpr int kHexFieldStart = 41;   // the character field of a hex row
constexpr int kHexFieldLength = 16;

// The characters of the part being drawn that belong to the match.
struct PartMatch {
    bool any;          // the row holds part of the match
    int32_t first;     // index in the part of its first character (may lie before the part)
    int32_t count;     // how many characters from there
};

// The advance of one character code.
int32_t WidthOf(const int32_t* widths, char c) { return widths[static_cast<uint8_t>(c)]; }

void DrawPiece(pm::Ps ps, const char* text, int32_t count, const int32_t* increments) {
    if (count > 0) pm::gpi_char_string_pos(ps, count, text, increments);
}

// Draws the part of a row (text, or a hex row's character field) with the match inverted.
void DrawPart(pm::Ps ps, const char* part, int32_t length, PartMatch match,
              const int32_t* increments, const ViewColours& colours) {
    int32_t done = 0;
    if (match.any) {
        int32_t first = match.first, count = match.count;
        if (first > length) first = length;
        if (first < 0) first = 0;
        if (count > length - first) count = length - first;
        DrawPiece(ps, part, first, increments);
        pm::gpi_set_back_colour(ps, colours.highlight);
        pm::gpi_set_back_mix(ps, pm::BackMix::Overpaint);
        pm::gpi_set_colour(ps, colours.background);
        DrawPiece(ps, part + first, count, increments + first);
        pm::gpi_set_back_colour(ps, colours.background);
        pm::gpi_set_back_mix(ps, pm::BackMix::LeaveAlone);
        pm::gpi_set_colour(ps, colours.text);
        done = first + count;
    }
    DrawPiece(ps, part + done, length - done, increments + done);
}

// Draws the offset and hex fields of a hex row; returns where its character field begins.
char* DrawHexRow(pm::Ps ps, char* rowText, const FontMetricsCache& font,
                 const ViewColours& colours, int32_t* increments) {
    int32_t em = font.emInc;
    for (int i = 0; i < 9; ++i) increments[i] = em;
    increments[4] = WidthOf(font.widths, ':');
    pm::gpi_char_string_pos(ps, 9, rowText, increments);
    const char* p = rowText + 9;
    for (int group = 0; group < 2; ++group) {
        pm::Point at = pm::gpi_position(ps);
        pm::gpi_move(ps, pm::Point{at.x + em, at.y});
        increments[0] = increments[1] = em;
        for (int j = 0; j < 8; ++j, p += 2) {
            pm::gpi_set_colour(ps, j % 2 == 0 ? colours.highlight : colours.text);
            pm::gpi_char_string_pos(ps, 2, p, increments);
        }
    }
    pm::Point at = pm::gpi_position(ps);
    pm::gpi_move(ps, pm::Point{at.x + em, at.y});
    pm::gpi_set_colour(ps, colours.text);
    return rowText + kHexFieldStart;
}

// Raises the horizontal limit when a row turned out wider than it allows; never lowers it.
void WidenHorizontalRange(ScrollState& v, const FontMetricsCache& font, int32_t widest) {
    int16_t candidate = Wrap16(Wrap16(widest) - v.clientWidth + font.emInc);
    if (candidate <= v.hLimit) return;
    v.hLimit = candidate;
    ShowHorizontalRange(v);
}

}  // namespace

int32_t TextWidth(const char* text, uint16_t count, const int32_t* widths) {
    int32_t total = 0;
    for (uint16_t k = 0; k < count && text[k] != 0; ++k) total += WidthOf(widths, text[k]);
    return total;
}

int32_t CharIncrements(char* text, uint16_t count, int32_t* increments, uint8_t tabInterval,
                       const int32_t* widths) {
    // A tab spacing of 0 (tab interval 0, or a space without width) would divide by zero: such
    // a TAB advances by the width of one space instead.
    int32_t spacing = tabInterval * WidthOf(widths, ' ');
    int32_t total = 0;
    for (uint16_t k = 0; k < count && text[k] != 0; ++k) {
        int32_t inc;
        if (text[k] == kTab) {
            inc = spacing > 0 ? (total / spacing + 1) * spacing - total : WidthOf(widths, ' ');
            text[k] = kTabGlyph;
        } else {
            inc = WidthOf(widths, text[k]);
        }
        increments[k] = inc;
        total += inc;
    }
    return total;
}

int32_t PaintView(pm::Ps ps, const pm::Rect& update, ScrollState& v,
                  const FontMetricsCache& font, const Document& document,
                  const DisplayOptions& options, const FontCatalog& catalog,
                  const ViewColours& colours) {
    // 1. Clear to the background.
    pm::gpi_set_rgb_mode(ps);
    pm::gpi_erase(ps);
    pm::gpi_fill_rect(ps, update, colours.background);
    pm::gpi_set_colour(ps, colours.text);
    // Without a buffer there is nothing to show. A failed open empties the path but keeps the
    // previous file's buffer, which stays on show.
    if (document.buffer == nullptr) return 0;

    // 2. The current font, when one has been applied.
    if (font.fontId != 0) {
        CreateCatalogFont(ps, catalog, font.fontId, font.face, font.size, font.attributes);
        pm::gpi_set_char_set(ps, font.fontId);
    }

    // 3. The rows that meet the area, and the first one's origin.
    int16_t lh = font.lineHeight > 0 ? font.lineHeight : 1;
    int32_t first = (v.clientHeight - update.top) / lh + v.vPos;
    if (first < 0) first = 0;
    // The last row is the one holding the area's lowest pixel: a row whose band lies wholly
    // below the area (its top edge on the area's bottom edge) is not formatted.
    int32_t end = (v.clientHeight - update.bottom - 1) / lh + v.vPos + 1;
    if (end > v.rowCount) end = v.rowCount;
    int32_t x = font.aveCharWidth - v.hPos;
    int32_t y = v.clientHeight - (first - v.vPos + 1) * lh + font.maxDescender;
    bool hex = (options.displayMode & DM_HEX) != 0;

    // 4. Each row: format, draw the hex fields, then the text part with the match inverted.
    int32_t widest = 0;
    char row[256];
    int32_t increments[kIncrementCount];
    for (int32_t i = first; i < end; ++i, y -= lh) {
        pm::gpi_move(ps, pm::Point{x, y});
        uint16_t matchColumn = 0, matchCount = 0;
        uint16_t hasMatch =
            FormatRow(document, options, static_cast<uint16_t>(i), row, &matchColumn, &matchCount);
        char* part = row;
        PartMatch match{hasMatch != 0, matchColumn, matchCount};
        if (hex) {
            part = DrawHexRow(ps, row, font, colours, increments);
            match.first = matchColumn - kHexFieldStart;
        }
        int32_t length = static_cast<int32_t>(strnlen(part, hex ? kHexFieldLength : 254));
        int32_t w = CharIncrements(part, static_cast<uint16_t>(length), increments,
                                   options.tabInterval, font.widths);
        DrawPart(ps, part, length, match, increments, colours);
        if (w > widest) widest = w;
    }

    // 5. Back to the default font, and the range widened for rows wider than it allows.
    pm::gpi_set_char_set(ps, 0);
    pm::gpi_delete_set_id(ps, font.fontId);
    WidenHorizontalRange(v, font, widest);
    return end > first ? end - first : 0;
}
