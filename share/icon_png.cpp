// The program's icon as a PNG for the desktop's icon theme, made at build time:
//   pagrel_icon_png SIZE FILE
// Scaled by whole numbers only, nearest neighbour, so every pixel stays sharp: a size that
// divides the icon's side takes every n-th pixel, a larger one repeats each pixel as often as
// fits and centres the result on a clear square.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/display/png.h"
#include "platform/window/resources.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

constexpr long kLargestSize = 1024;

// The icon's pixel that stands for pixel (x, y) of a size x size picture, or none (clear).
bool SourcePixel(const pm::Icon& icon, int size, int x, int y, int* sx, int* sy) {
    if (size <= icon.width && icon.width % size == 0 && icon.height == icon.width) {
        int step = icon.width / size;
        // The middle of each step x step block (its lower right of the middle four when even).
        *sx = x * step + step / 2;
        *sy = y * step + step / 2;
        return true;
    }
    int times = size / icon.width;
    if (times < 1) times = 1;
    int left = (size - icon.width * times) / 2;
    int top = (size - icon.height * times) / 2;
    if (x < left || y < top) return false;
    *sx = (x - left) / times;
    *sy = (y - top) / times;
    return *sx < icon.width && *sy < icon.height;
}

std::vector<uint32_t> Scaled(const pm::Icon& icon, int size) {
    std::vector<uint32_t> out(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int sx = 0, sy = 0;
            if (SourcePixel(icon, size, x, y, &sx, &sy))
                out[static_cast<size_t>(y) * size + x] = icon.pixels[sy * icon.width + sx];
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    long size = argc == 3 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc != 3 || *end != 0 || size < 1 || size > kLargestSize) {
        std::fprintf(stderr, "usage: pagrel_icon_png SIZE FILE (SIZE 1 to %ld)\n", kLargestSize);
        return 2;
    }
    RegisterProgramIcon();
    const pm::Icon* icon = pm::find_icon(ID_ICON);
    if (icon == nullptr || icon->width <= 0 || icon->height <= 0) {
        std::fprintf(stderr, "pagrel_icon_png: the program has no icon\n");
        return 1;
    }
    int side = static_cast<int>(size);
    std::vector<uint32_t> pixels = Scaled(*icon, side);
    return pm::write_argb_png_file(pixels.data(), side, side, argv[2]) ? 0 : 1;
}
