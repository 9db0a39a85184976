// What a window's last fill of the whole of itself left plain, so that its next fill in that
// colour writes only where something was drawn since. A view that clears its page and draws the
// next one then writes, and presents, the text it replaces and the text it draws rather than a
// screenful of background. Whatever may have put other pixels into a window's area (another
// window's drawing, moved pixels, a new or resized picture, the window moving) makes it forget.
#include <algorithm>

#include "platform/window/state.h"

namespace pm {

namespace {

bool inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}

bool meet(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The bounds of what of `drawn` lies outside `area`.
Rect uncovered_part(const Rect& drawn, const Rect& area) {
    if (inside(drawn, area)) return Rect{};
    if (area.left <= drawn.left && drawn.right <= area.right) {
        Rect below{drawn.left, drawn.bottom, drawn.right, std::min(drawn.top, area.bottom)};
        Rect above{drawn.left, std::max(drawn.bottom, area.top), drawn.right, drawn.top};
        return unite(below, above);
    }
    if (area.bottom <= drawn.bottom && drawn.top <= area.top) {
        Rect left{drawn.left, drawn.bottom, std::min(drawn.right, area.left), drawn.top};
        Rect right{std::max(drawn.left, area.right), drawn.bottom, drawn.right, drawn.top};
        return unite(left, right);
    }
    return drawn;
}

void forget(WindowRecord& rec) { rec.plain = PlainFill{}; }

void remember(Hwnd window, WindowRecord& rec, Rgb colour) {
    if (!rec.plain.known) ws().plain_windows.push_back(window);
    rec.plain = PlainFill{true, colour, Rect{}};
}

// Every window that remembers a fill, other than `except`, whose area in top_level's picture
// meets `area` forgets it; so does one that shows nothing now, since whatever is drawn while it
// is hidden cannot be told from its own pixels.
void forget_others(Hwnd except, Hwnd top_level, const Rect& area) {
    auto& list = ws().plain_windows;
    for (size_t i = 0; i < list.size();) {
        WindowRecord* rec = find_window(list[i]);
        bool keep = rec != nullptr && rec->plain.known;
        if (keep && list[i] != except && picture_owner(list[i]) == top_level) {
            Point origin;
            Rect whole = visible_area_in_picture(list[i], &origin);
            if (whole.empty() || meet(whole, area)) {
                forget(*rec);
                keep = false;
            }
        }
        if (keep)
            ++i;
        else
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

Rect plain_fill_part(Hwnd window, Hwnd top_level, const Rect& area, Rgb colour) {
    WindowRecord* rec = find_window(window);
    if (!rec || area.empty()) return area;
    PlainFill& plain = rec->plain;
    const bool same = plain.known && plain.colour == colour;
    const Rect write = same ? intersect(area, plain.drawn) : area;
    Point origin;
    const Rect whole = visible_area_in_picture(window, &origin);
    if (!whole.empty() && inside(whole, area)) {
        remember(window, *rec, colour);
    } else if (same) {
        plain.drawn = uncovered_part(plain.drawn, area);
    } else if (plain.known) {
        plain.drawn = unite(plain.drawn, area);
    }
    if (!write.empty()) forget_others(window, top_level, write);
    return write;
}

void note_window_drew(Hwnd window, Hwnd top_level, const Rect& area) {
    if (area.empty()) return;
    WindowRecord* rec = find_window(window);
    if (rec && rec->plain.known) rec->plain.drawn = unite(rec->plain.drawn, area);
    forget_others(window, top_level, area);
}

Rect note_pixels_moved(Hwnd window, Hwnd top_level, const Rect& area, int32_t dx, int32_t dy) {
    const Rect to = intersect(offset(area, dx, dy), area);
    WindowRecord* rec = find_window(window);
    Rect changed = to;
    if (rec && rec->plain.known) {
        // What was drawn goes with its pixels, and stays where the move did not write over it;
        // plain pixels moved onto plain ones change nothing.
        PlainFill& plain = rec->plain;
        Rect moved = offset(plain.drawn, dx, dy);
        changed = intersect(to, unite(plain.drawn, moved));
        plain.drawn = intersect(unite(plain.drawn, moved), area);
    }
    forget_others(window, top_level, area);
    return changed;
}

void forget_plain_fills(Hwnd window) {
    WindowRecord* rec = find_window(window);
    if (!rec) return;
    forget(*rec);
    if (window == kDesktop) return;   // the top-level windows have pictures of their own
    for (Hwnd child : rec->children) forget_plain_fills(child);
}

}  // namespace pm
