/*
 * Clips and copies bottom-up pictures into top-down host surfaces, and fills rectangles there.
 * copy_to_host takes its clipped target rectangle from host_area, then works back from each host
 * row to the picture row behind it. A row goes straight across at scale 1 in the picture's own
 * format; otherwise it is widened into a scratch row, then copied or converted. No state is kept
 * between calls.
 */
#include "platform/display/sdl_present.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pm {
namespace {

// One host row of screen pixels: each pixel repeated scale times.
void widen_row(const Rgb* from, int count, int scale, uint32_t* to) {
    for (int i = 0; i < count; ++i) {
        std::fill(to, to + scale, from[i]);
        to += scale;
    }
}

// The host row as the target's format has it, when that is not the picture's own.
void convert_row(const SdlLibrary& sdl, const uint32_t* row, int width, SDL_Surface* target,
                 uint8_t* out) {
    // One row high, so neither pitch is ever used to step to a next row.
    sdl.ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, row, width * 4, target->format->format, out,
                      target->pitch);
}

}  // namespace

SDL_Rect host_area(const SDL_Surface* target, const Surface& picture, const Rect& area, int scale,
                   int left, int top) {
    SDL_Rect none{0, 0, 0, 0};
    Rect r = intersect(area, picture.bounds());
    if (target == nullptr || r.empty() || scale < 1) return none;
    // In 64 bits, so that a large coordinate times the scale does not overflow before the cut to
    // the target.
    int64_t hx = left + static_cast<int64_t>(r.left) * scale;
    // Rows count upwards and r.top is the edge above the area's highest row: with height 100 and
    // r.top 90 at scale 2, the area starts 20 host pixels below top.
    int64_t hy = top + static_cast<int64_t>(picture.height - r.top) * scale;
    int x0 = static_cast<int>(std::max<int64_t>(hx, 0));
    int y0 = static_cast<int>(std::max<int64_t>(hy, 0));
    int x1 = static_cast<int>(std::min<int64_t>(hx + static_cast<int64_t>(r.width()) * scale,
                                                target->w));
    int y1 = static_cast<int>(std::min<int64_t>(hy + static_cast<int64_t>(r.height()) * scale,
                                                target->h));
    if (x1 <= x0 || y1 <= y0) return none;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool can_live_in(const SDL_Surface* target, const Surface& picture, int scale) {
    return target != nullptr && target->pixels != nullptr && scale == 1 &&
           target->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(target) &&
           target->w == picture.width && target->h == picture.height && picture.has_pixels();
}

SDL_Rect copy_to_host(const SdlLibrary& sdl, SDL_Surface* target, const Surface& picture,
                      const Rect& area, int scale, int left, int top) {
    const SDL_Rect host = host_area(target, picture, area, scale, left, top);
    // Past this point the target is not null and scale is at least 1, so the divisions below hold.
    if (host.w == 0 || host.h == 0) return host;
    const Rect r = intersect(area, picture.bounds());
    // In whole screen pixels: the host pixel of the area's top-left corner may lie off the
    // target.
    const int64_t hx = left + static_cast<int64_t>(r.left) * scale;
    const int x0 = host.x, y0 = host.y, x1 = host.x + host.w, y1 = host.y + host.h;
    const bool same_format = target->format->format == SDL_PIXELFORMAT_RGB888;
    // With hx -4, x0 0 and scale 3, first_pixel is 1 and lead is 1: the copy starts at the second
    // host pixel of picture pixel 1.
    const int first_pixel = static_cast<int>((x0 - hx) / scale);   // in the picture's row
    // Rounded up, plus one, since both ends may show only part of a pixel: 5 host pixels at scale
    // 3 with lead 2 touch 3 picture pixels.
    const int pixel_count = (x1 - x0 + scale - 1) / scale + 1;
    std::vector<uint32_t> row;
    if (scale > 1 || !same_format) row.resize(static_cast<size_t>(pixel_count) * scale);
    const int lead = static_cast<int>((x0 - hx) % scale);   // host pixels of the first to skip
    const int width = x1 - x0;
    // Locked before pixels is read: such a surface's pixels may be used only between lock and
    // unlock.
    if (SDL_MUSTLOCK(target)) sdl.LockSurface(target);
    auto* pixels = static_cast<uint8_t*>(target->pixels);
    for (int y = y0; y < y1; ++y) {
        // At height 100, scale 2 and top 0, host row 5 shows picture row 97.
        const int picture_row = picture.height - 1 - static_cast<int>((y - top) / scale);
        const Rgb* from = picture.row(picture_row) + r.left + first_pixel;
        uint8_t* to = pixels + static_cast<size_t>(y) * target->pitch + static_cast<size_t>(x0) * 4;
        // The spare pixel in pixel_count may lie beyond the area's right edge, so it is not read
        // there.
        const int count = std::min(pixel_count, r.width() - first_pixel);
        if (scale == 1 && same_format) {
            std::memcpy(to, from, static_cast<size_t>(width) * 4);
            continue;
        }
        widen_row(from, count, scale, row.data());
        if (same_format) {
            std::memcpy(to, row.data() + lead, static_cast<size_t>(width) * 4);
        } else {
            // Counted in the target's own pixel size, which need not be four bytes.
            uint8_t* start = pixels + static_cast<size_t>(y) * target->pitch +
                             static_cast<size_t>(x0) * target->format->BytesPerPixel;
            convert_row(sdl, row.data() + lead, width, target, start);
        }
    }
    if (SDL_MUSTLOCK(target)) sdl.UnlockSurface(target);
    return SDL_Rect{x0, y0, width, y1 - y0};
}

SDL_Rect fill_host(const SdlLibrary& sdl, SDL_Surface* target, const SDL_Rect& rect, Rgb colour) {
    SDL_Rect none{0, 0, 0, 0};
    if (target == nullptr) return none;
    const int x0 = std::max(rect.x, 0);
    const int y0 = std::max(rect.y, 0);
    // Summed in 64 bits, as x + w may exceed an int; x -5 with w 20 leaves columns 0 to 14.
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{rect.x} + rect.w, target->w));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{rect.y} + rect.h, target->h));
    if (x1 <= x0 || y1 <= y0) return none;
    SDL_Rect cut{x0, y0, x1 - x0, y1 - y0};
    Uint32 pixel = sdl.MapRGB(target->format, static_cast<uint8_t>(colour >> 16),
                              static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour));
    sdl.FillRect(target, &cut, pixel);
    return cut;
}

}  // namespace pm
