#include "platform/fonts/box_glyphs.h"

#include <algorithm>

namespace pm {
namespace {

enum Arm : uint8_t { kNone = 0, kSingle = 1, kDouble = 2 };

struct BoxChar {
    uint32_t code;
    Arm up, down, left, right;
};

// The box-drawing characters of code page 850. None of them mixes single and double lines.
constexpr BoxChar kBoxChars[] = {
    {0x2500, kNone, kNone, kSingle, kSingle},      // ─
    {0x2502, kSingle, kSingle, kNone, kNone},      // │
    {0x250C, kNone, kSingle, kNone, kSingle},      // ┌
    {0x2510, kNone, kSingle, kSingle, kNone},      // ┐
    {0x2514, kSingle, kNone, kNone, kSingle},      // └
    {0x2518, kSingle, kNone, kSingle, kNone},      // ┘
    {0x251C, kSingle, kSingle, kNone, kSingle},    // ├
    {0x2524, kSingle, kSingle, kSingle, kNone},    // ┤
    {0x252C, kNone, kSingle, kSingle, kSingle},    // ┬
    {0x2534, kSingle, kNone, kSingle, kSingle},    // ┴
    {0x253C, kSingle, kSingle, kSingle, kSingle},  // ┼
    {0x2550, kNone, kNone, kDouble, kDouble},      // ═
    {0x2551, kDouble, kDouble, kNone, kNone},      // ║
    {0x2554, kNone, kDouble, kNone, kDouble},      // ╔
    {0x2557, kNone, kDouble, kDouble, kNone},      // ╗
    {0x255A, kDouble, kNone, kNone, kDouble},      // ╚
    {0x255D, kDouble, kNone, kDouble, kNone},      // ╝
    {0x2560, kDouble, kDouble, kNone, kDouble},    // ╠
    {0x2563, kDouble, kDouble, kDouble, kNone},    // ╣
    {0x2566, kNone, kDouble, kDouble, kDouble},    // ╦
    {0x2569, kDouble, kNone, kDouble, kDouble},    // ╩
    {0x256C, kDouble, kDouble, kDouble, kDouble},  // ╬
};

constexpr uint32_t kLightShade = 0x2591, kMediumShade = 0x2592, kDarkShade = 0x2593;
constexpr uint32_t kUpperHalf = 0x2580, kLowerHalf = 0x2584, kFullBlock = 0x2588;
constexpr uint32_t kSquare = 0x25A0;

const BoxChar* find_box(uint32_t code) {
    for (const BoxChar& b : kBoxChars)
        if (b.code == code) return &b;
    return nullptr;
}

// The cell being drawn: coverage bytes, row 0 at the bottom.
struct Cell {
    RawGlyph* g;

    void set(int32_t x0, int32_t x1, int32_t y0, int32_t y1, uint8_t value) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, g->width);
        y1 = std::min(y1, g->height);
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                g->coverage[static_cast<size_t>(y) * g->width + x] = value;
    }
};

// Lines meet in the middle of the cell: a single line is the stroke [c, c + t) across it, a
// double line the band [c - t, c + 2t) with the channel [c, c + t) cut out of it. Painting every
// arm's band first and cutting every arm's channel afterwards makes corners, tees and crosses of
// double lines come out with their strokes joined.
void draw_box(const BoxChar& b, int32_t t, Cell cell) {
    const int32_t w = cell.g->width, h = cell.g->height;
    const int32_t cx = (w - t) / 2, cy = (h - t) / 2;
    if (b.right == kSingle) cell.set(cx, w, cy, cy + t, 255);
    if (b.left == kSingle) cell.set(0, cx + t, cy, cy + t, 255);
    if (b.up == kSingle) cell.set(cx, cx + t, cy, h, 255);
    if (b.down == kSingle) cell.set(cx, cx + t, 0, cy + t, 255);

    if (b.right == kDouble) cell.set(cx - t, w, cy - t, cy + 2 * t, 255);
    if (b.left == kDouble) cell.set(0, cx + 2 * t, cy - t, cy + 2 * t, 255);
    if (b.up == kDouble) cell.set(cx - t, cx + 2 * t, cy - t, h, 255);
    if (b.down == kDouble) cell.set(cx - t, cx + 2 * t, 0, cy + 2 * t, 255);
    if (b.right == kDouble) cell.set(cx, w, cy, cy + t, 0);
    if (b.left == kDouble) cell.set(0, cx + t, cy, cy + t, 0);
    if (b.up == kDouble) cell.set(cx, cx + t, cy, h, 0);
    if (b.down == kDouble) cell.set(cx, cx + t, 0, cy + t, 0);
}

// Shades are dot patterns counted from the cell's lower-left corner.
bool shade_dot(uint32_t code, int32_t x, int32_t y) {
    bool light = (x % 2 == 0) && (y % 2 == 0);
    if (code == kLightShade) return light;
    if (code == kMediumShade) return (x + y) % 2 == 0;
    return !light;
}

void draw_shade(uint32_t code, Cell cell) {
    for (int32_t y = 0; y < cell.g->height; ++y)
        for (int32_t x = 0; x < cell.g->width; ++x)
            if (shade_dot(code, x, y)) cell.set(x, x + 1, y, y + 1, 255);
}

void draw_block(uint32_t code, Cell cell) {
    const int32_t w = cell.g->width, h = cell.g->height;
    if (code == kFullBlock) cell.set(0, w, 0, h, 255);
    if (code == kLowerHalf) cell.set(0, w, 0, h / 2, 255);
    if (code == kUpperHalf) cell.set(0, w, h / 2, h, 255);
    if (code == kSquare) {
        int32_t side = std::max(1, std::min(w * 2 / 3, h));
        int32_t x0 = (w - side) / 2, y0 = (h - side) / 2;
        cell.set(x0, x0 + side, y0, y0 + side, 255);
    }
}

}  // namespace

bool is_procedural_char(uint32_t code) {
    return find_box(code) != nullptr || (code >= kLightShade && code <= kDarkShade) ||
           code == kUpperHalf || code == kLowerHalf || code == kFullBlock || code == kSquare;
}

void make_procedural_glyph(uint32_t code, int32_t ascender, int32_t descender, int32_t em,
                           RawGlyph* glyph) {
    glyph->left = 0;
    glyph->bottom = -descender;
    glyph->width = std::max(0, glyph->advance);
    glyph->height = std::max(0, ascender + descender);
    glyph->coverage.assign(static_cast<size_t>(glyph->width) * glyph->height, 0);
    Cell cell{glyph};
    const int32_t thickness = std::max(1, (em + 8) / 16);
    if (const BoxChar* b = find_box(code))
        draw_box(*b, thickness, cell);
    else if (code >= kLightShade && code <= kDarkShade)
        draw_shade(code, cell);
    else
        draw_block(code, cell);
}

}  // namespace pm
