// Icon 1, the program's icon: a page of text under a magnifying glass, 32 x 32.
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
constexpr uint32_t kFold = 0xFFC8C8B8;
constexpr uint32_t kRim = 0xFF603010;
constexpr uint32_t kGlass = 0xFFB0E0F0;
constexpr uint32_t kHandle = 0xFF804020;

uint32_t PagePixel(int x, int y) {
    if (x < 4 || x > 23 || y < 2 || y > 29) return kClear;
    int cut = x - 17;   // the folded top-right corner
    if (y < 2 + cut) return kClear;
    if (y == 2 + cut || x == 4 || x == 23 || y == 2 || y == 29) return kEdge;
    if (y < 9 && x > 17 && y >= 2 + cut && x - 17 > y - 3) return kFold;
    bool line = (y % 3 == 0) && y > 6 && y < 28 && x > 6 && x < 21 - (y % 2) * 3;
    return line ? kInk : kPaper;
}

uint32_t GlassPixel(int x, int y, uint32_t under) {
    double dx = x - 20.5, dy = y - 19.5;
    double r = std::sqrt(dx * dx + dy * dy);
    if (r <= 5.0) return kGlass;
    if (r <= 7.0) return kRim;
    // The handle runs down to the lower right.
    int hx = x - 25, hy = y - 24;
    if (hx >= 0 && hy >= 0 && hx < 6 && hy < 6 && std::abs(hx - hy) <= 1) return kHandle;
    return under;
}

}  // namespace

void RegisterProgramIcon() {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) g_pixels[y * kSize + x] = GlassPixel(x, y, PagePixel(x, y));
    pm::register_icon(ID_ICON, &kIcon);
}
