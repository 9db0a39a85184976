// The platform's basic types: window handles, message parameters, geometry and colours.
// Coordinates are pixels with the origin at the lower-left corner and y growing upward.
#pragma once
#include <cstdint>

namespace pm {

using Hwnd = uint32_t;                 // a window handle; 0 is no window
inline constexpr Hwnd kNoWindow = 0;
inline constexpr Hwnd kDesktop = 1;    // the desktop window, parent of every top-level window

using Param = intptr_t;                // a message parameter: two 16-bit halves, a number or a pointer
using Result = intptr_t;               // a window procedure's result
using MsgId = uint32_t;

using WindowProc = Result (*)(Hwnd window, MsgId msg, Param p1, Param p2);

inline constexpr Param make_param(uint16_t low, uint16_t high) {
    return static_cast<Param>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}
inline constexpr uint16_t param_low(Param p) { return static_cast<uint16_t>(p & 0xFFFF); }
inline constexpr uint16_t param_high(Param p) { return static_cast<uint16_t>((p >> 16) & 0xFFFF); }
template <typename T>
inline T* param_ptr(Param p) { return reinterpret_cast<T*>(p); }
template <typename T>
inline Param ptr_param(T* p) { return reinterpret_cast<Param>(p); }

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// Left and bottom are inside, right and top just outside.
struct Rect {
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int32_t top = 0;

    constexpr int32_t width() const { return right - left; }
    constexpr int32_t height() const { return top - bottom; }
    constexpr bool empty() const { return right <= left || top <= bottom; }
    constexpr bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= bottom && p.y < top;
    }
    // Whether r lies wholly inside (an empty r at any place inside counts).
    constexpr bool covers(const Rect& r) const {
        return r.left >= left && r.right <= right && r.bottom >= bottom && r.top <= top;
    }
    static constexpr Rect from_size(int32_t x, int32_t y, int32_t w, int32_t h) {
        return Rect{x, y, x + w, y + h};
    }
};

Rect intersect(const Rect& a, const Rect& b);
Rect unite(const Rect& a, const Rect& b);   // the smallest rectangle holding both (empty ones ignored)
Rect offset(const Rect& r, int32_t dx, int32_t dy);

// 0x00RRGGBB.
using Rgb = uint32_t;
inline constexpr Rgb rgb(uint8_t r, uint8_t g, uint8_t b) {
    return (static_cast<Rgb>(r) << 16) | (static_cast<Rgb>(g) << 8) | b;
}

}  // namespace pm
