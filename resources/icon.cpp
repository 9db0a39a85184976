// Icon 1, the program's icon: a page of text under a magnifying glass, 32 x 32. The same picture
// is drawn at the other sizes of the desktop's icon theme, each at its own size: the lines one or
// more whole pixels thick, the glass round, the page's rows of text as many as fit.
#include <cmath>
#include <cstdint>

#include "platform/window/resources.h"
#include "resources/resources.h"

namespace {

constexpr int kSize = 32;
uint32_t g_pixels[kSize * kSize];   // 0xAARRGGBB, row 0 at the top
const pm::Icon kIcon = {kSize, kSize, g_pixels};

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kPaper = 0xFFFFFFF0;
constexpr uint32_t kEdge = 0xFF303030;
constexpr uint32_t kInk = 0xFF2050A0;
constexpr uint32_t kRim = 0xFF603010;
constexpr uint32_t kGlass = 0xFFB0E0F0;
constexpr uint32_t kHandle = 0xFF804020;

// The picture at one size: its places in pixels of that size, from the design's 32 x 32.
struct Layout {
    int size;          // the side in pixels
    double unit;       // pixels for one pixel of the design
    int line;          // the thickness of the page's edge and of a row of text
    int left, right;   // the page's columns, right one past its last
    int top, bottom;   // the page's rows, bottom one past its last
    int cut;           // the folded corner: y - x on its edge's first row
    int text_left;     // the first column of the rows of text
    int text_top;      // the first row of text
    int text_pitch;    // from one row of text to the next
    int text_end;      // a row of text ends before this row
    int short_end;     // the column after a short row of text (every other row, from the first)
    int long_end;      // the column after a long one
    int handle_x;      // the handle's first column
    int handle_y;      // its first row
    int handle_length; // its length along each axis
    int handle_low;    // how far below its middle diagonal it reaches (in rows)
    int handle_high;   // how far above
};

int scaled(double unit, double design) { return static_cast<int>(std::lround(unit * design)); }

Layout layout_for(int size) {
    Layout l{};
    l.size = size;
    l.unit = size / static_cast<double>(kSize);
    l.line = size / kSize > 1 ? size / kSize : 1;
    l.left = scaled(l.unit, 4);
    l.right = scaled(l.unit, 24);
    l.top = scaled(l.unit, 2);
    l.bottom = scaled(l.unit, 30);
    l.cut = l.top - (l.right - 1 - scaled(l.unit, 6));
    const int gap = scaled(l.unit, 1) > 1 ? scaled(l.unit, 1) : 1;
    l.text_left = scaled(l.unit, 7);
    l.text_top = scaled(l.unit, 9);
    l.text_pitch = scaled(l.unit, 3) > 2 ? scaled(l.unit, 3) : 2;
    l.text_end = l.bottom - l.line - gap;
    const int inside = l.right - l.line - gap;
    l.short_end = scaled(l.unit, 18) < inside ? scaled(l.unit, 18) : inside - 1;
    l.long_end = scaled(l.unit, 21) < inside ? scaled(l.unit, 21) : inside;
    l.handle_x = scaled(l.unit, 25);
    l.handle_y = scaled(l.unit, 24);
    l.handle_length = scaled(l.unit, 6) > 1 ? scaled(l.unit, 6) : 1;
    const int width = scaled(l.unit, 3) > 1 ? scaled(l.unit, 3) : 1;
    l.handle_low = width / 2;
    l.handle_high = width - 1 - width / 2;
    return l;
}

bool in_text(const Layout& l, int x, int y) {
    if (y < l.text_top || x < l.text_left) return false;
    const int row = (y - l.text_top) / l.text_pitch;
    const int top = l.text_top + row * l.text_pitch;
    if (y >= top + l.line || top + l.line > l.text_end) return false;
    return x < (row % 2 == 0 ? l.short_end : l.long_end);
}

uint32_t PagePixel(const Layout& l, int x, int y) {
    if (x < l.left || x >= l.right || y < l.top || y >= l.bottom) return kClear;
    const int diagonal = y - x;   // the folded top-right corner
    if (diagonal < l.cut) return kClear;
    if (diagonal < l.cut + l.line) return kEdge;
    if (x < l.left + l.line || x >= l.right - l.line || y < l.top + l.line ||
        y >= l.bottom - l.line) {
        return kEdge;
    }
    return in_text(l, x, y) ? kInk : kPaper;
}

uint32_t GlassPixel(const Layout& l, int x, int y, uint32_t under) {
    // Measured in pixels of the design from the glass's centre, at the middle of the pixel; a
    // pixel whose middle is on a circle is outside it, so that the rim stays as thick on the axes
    // as on the diagonals where the circles run through the middles of pixels (at 16 x 16).
    double dx = (x + 0.5) / l.unit - 21.0, dy = (y + 0.5) / l.unit - 20.0;
    double r = std::sqrt(dx * dx + dy * dy);
    if (r < 5.0) return kGlass;
    if (r < 7.0) return kRim;
    // The handle runs down to the lower right.
    int hx = x - l.handle_x, hy = y - l.handle_y;
    if (hx >= 0 && hy >= 0 && hx < l.handle_length && hy < l.handle_length &&
        hy - hx <= l.handle_low && hx - hy <= l.handle_high) {
        return kHandle;
    }
    return under;
}

}  // namespace

void DrawProgramIcon(int size, uint32_t* pixels) {
    const Layout l = layout_for(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            pixels[y * size + x] = GlassPixel(l, x, y, PagePixel(l, x, y));
    }
}

void RegisterProgramIcon() {
    DrawProgramIcon(kSize, g_pixels);
    pm::register_icon(ID_ICON, &kIcon);
}
