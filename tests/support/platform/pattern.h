// A picture every pixel of which can be told from the others, for tests that read pixels back.
#pragma once
#include "platform/base/surface.h"

namespace pmtest {

inline pm::Rgb pattern(int x, int y) {
    return pm::rgb(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                   static_cast<uint8_t>((x * 7 + y * 13) & 255));
}

inline pm::Surface patterned(int w, int h) {
    pm::Surface s;
    s.resize(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) s.at(x, y) = pattern(x, y);
    }
    return s;
}

}  // namespace pmtest
