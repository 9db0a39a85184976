// The program's icon as a PNG for the desktop's icon theme, made at build time:
//   pagrel_icon_png SIZE FILE
// The picture is drawn at the size asked for, not scaled from another: every line stays whole
// pixels thick and the picture fills the square as the program's own 32 x 32 icon does.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/automation/png.h"
#include "resources/resources.h"

namespace {

constexpr long kLargestSize = 1024;

}  // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    long size = argc == 3 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc != 3 || *end != 0 || size < 1 || size > kLargestSize) {
        std::fprintf(stderr, "usage: pagrel_icon_png SIZE FILE (SIZE 1 to %ld)\n", kLargestSize);
        return 2;
    }
    int side = static_cast<int>(size);
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
    DrawProgramIcon(side, pixels.data());
    return pm::write_argb_png_file(pixels.data(), side, side, argv[2]) ? 0 : 1;
}
