// What the host back ends (SDL, X11) share of showing each top-level window as a host window of
// its own: the part of a host window's record that does not depend on the host, the sizes and
// places asked of the host (a report of one of them is its answer, any other its own doing), and
// the changed rectangles not yet shown.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/display/backend.h"

namespace pm {

// More changed rectangles of one host window than this are shown as their bounds.
inline constexpr size_t kMostPendingRects = 512;
// Sizes and places asked of a host window that are remembered (a drag of the border asks for
// one each motion).
inline constexpr size_t kMostAsked = 64;

// A size or place the back end asked of the host, and until when the host may report it back
// (a host may report an asked size at once and again when its word comes, after later asks).
struct HostAsked {
    int32_t a = 0;        // width or x
    int32_t b = 0;        // height or y
    uint64_t until = 0;   // the host may report it until then
};

// A host window as every host back end keeps it; each back end's record adds what its host
// needs (its handle of the window, its pixels).
struct HostRecord {
    Hwnd window = kNoWindow;          // the top-level window it shows; none: the whole screen
    uint32_t id = 0;                  // the host's id of it (SDL's window id, the X window)
    HostRole role = HostRole::Window;
    Rect rect;                        // the screen rectangle it shows
    Point place;                      // its top-left corner as the host has it
    int width = 0;                    // its host size
    int height = 0;
    bool mapped = false;              // shown on the host (iconified or not)
    bool show_pending = false;        // to be shown at the next flush, with its picture
    bool iconified = false;           // the host has it iconified
    bool minimise_asked = false;      // the back end asked the host to iconify it
    uint64_t minimise_deadline = 0;   // a host that has not iconified it by then cannot
    Hwnd icon = kNoWindow;            // the platform's icon of the frame while minimised
    Hwnd owner = kNoWindow;           // the owner it is transient for
    std::vector<HostAsked> asked_sizes;   // sizes lately asked of the host
    std::string title;                // code page 850, as last set
};

// Remembers what was asked, the oldest forgotten past kMostAsked.
void remember_asked(std::vector<HostAsked>& asked, int32_t a, int32_t b, uint64_t until);
// Whether a, b was asked and may still be reported at now; what may not any more is forgotten.
bool was_asked(std::vector<HostAsked>& asked, int32_t a, int32_t b, uint64_t now);

// Adds a changed rectangle (the host's own kind: x, y, w, h) to those not yet shown; past
// kMostPendingRects, their bounds stand for them all.
template <class HostRectangle>
void add_pending_rect(std::vector<HostRectangle>& pending, const HostRectangle& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (pending.size() < kMostPendingRects) {
        pending.push_back(r);
        return;
    }
    int left = r.x, top = r.y, right = r.x + r.w, bottom = r.y + r.h;
    for (const HostRectangle& p : pending) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + p.w);
        bottom = std::max(bottom, p.y + p.h);
    }
    HostRectangle bounds = r;
    bounds.x = left;
    bounds.y = top;
    bounds.w = right - left;
    bounds.h = bottom - top;
    pending.assign(1, bounds);
}

}  // namespace pm
