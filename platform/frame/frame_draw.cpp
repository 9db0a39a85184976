// Drawing shared by the frame's controls: the default font's cell and item labels with the
// mnemonic underlined.
#include "platform/fonts/metrics.h"
#include "platform/frame/frame_internal.h"
#include "platform/gpi/gpi.h"

namespace pm {

// Gives the frame's controls a font cell for placing text and draws their labels. Without a
// presentation space or usable metrics, the cell falls back to ascent 11 and descent 0.
TextCell default_font_cell(Ps ps) {
    TextCell cell;
    FontMetrics m;
    if (ps != nullptr && gpi_query_font_metrics(ps, &m)) {
        cell.ascent = m.max_ascender;
        cell.descent = m.max_descender;
    }
    if (cell.ascent <= 0) cell.ascent = 11;
    if (cell.descent < 0) cell.descent = 0;
    return cell;
}

int32_t draw_item_label(Ps ps, Point baseline, const ItemText& text, Rgb colour) {
    const int32_t n = static_cast<int32_t>(text_length_of(text.label));
    gpi_set_colour(ps, colour);
    gpi_char_string_at(ps, baseline, n, text.label);
    const int32_t width = gpi_text_width(ps, n, text.label);
    if (text.mnemonic >= 0 && text.mnemonic < n) {
        // The text before the mnemonic is measured to find the underline: with baseline.x 10, 14
        // pixels before it and a character 8 wide, it runs from 24 to 31.
        int32_t x = baseline.x + gpi_text_width(ps, text.mnemonic, text.label);
        int32_t w = gpi_text_width(ps, 1, text.label + text.mnemonic);
        int32_t y = baseline.y - 1;
        if (w > 0) gpi_line(ps, Point{x, y}, Point{x + w - 1, y}, colour);
    }
    return width;
}

}  // namespace pm
