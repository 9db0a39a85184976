/*
 * Combines and moves rectangles whose right and top edges lie just outside.
 */
#include "platform/base/types.h"

#include <algorithm>

namespace pm {

Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
           std::min(a.top, b.top)};
    // Spans 0-10 and 20-30 give left 20 and right 10; such a result becomes the all-zero
    // rectangle.
    if (r.empty()) return Rect{};
    return r;
}

Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
                std::max(a.top, b.top)};
}

Rect offset(const Rect& r, int32_t dx, int32_t dy) {
    return Rect{r.left + dx, r.bottom + dy, r.right + dx, r.top + dy};
}

}  // namespace pm
