// Where windows are: moving, sizing and restacking them, their rectangles, mapping points
// between windows, and the window under a point.
#include <algorithm>

#include "platform/window/state.h"

namespace pm {

namespace {

// The window's lower-left corner on the screen.
Point screen_origin(Hwnd window) {
    Point p;
    WindowRecord* rec = find_window(window);
    while (rec && rec->handle != kDesktop) {
        p.x += rec->rect.left;
        p.y += rec->rect.bottom;
        rec = find_window(rec->parent);
    }
    return p;
}

void restack(WindowRecord& rec, Hwnd behind) {
    WindowRecord* parent = find_window(rec.parent);
    if (!parent) return;
    auto& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), rec.handle), list.end());
    if (behind == kBehindBottom) {
        list.insert(list.begin(), rec.handle);
        return;
    }
    auto at = std::find(list.begin(), list.end(), behind);
    if (behind == kBehindTop || at == list.end()) {
        list.push_back(rec.handle);
        return;
    }
    list.insert(at, rec.handle);   // just below the sibling named
}

// The window now stands at new_rect; what it left and where it went must show again.
void apply_new_rect(Hwnd window, const Rect& new_rect) {
    WindowRecord* rec = find_window(window);
    Rect old = rec->rect;
    bool sized = old.width() != new_rect.width() || old.height() != new_rect.height();
    if (sized) {
        Rect old_client{0, 0, old.width(), old.height()};
        Rect new_client{0, 0, new_rect.width(), new_rect.height()};
        send(window, Msg::CalcValidRects, ptr_param(&old_client), ptr_param(&new_client));
        rec = find_window(window);
        if (!rec) return;
    }
    expose_area_of(window);
    rec->rect = new_rect;
    // Moved, its pixels are no longer where the window is; sized, its picture is made anew.
    forget_plain_fills(window);
    if (rec->parent == kDesktop) {
        if (sized && rec->picture) {
            rec->picture->resize(picture_side(new_rect.width()), picture_side(new_rect.height()),
                                 system_colour(SysColour::WindowBackground));
            rec->runs.clear();
        }
        if (is_visible(window)) mark_screen_dirty(new_rect);
        if (sized) invalidate(window, nullptr, true);
    } else {
        invalidate(window, nullptr, true);
    }
    if (sized) {
        send(window, Msg::Size, make_param(static_cast<uint16_t>(old.width()),
                                           static_cast<uint16_t>(old.height())),
             make_param(static_cast<uint16_t>(new_rect.width()),
                        static_cast<uint16_t>(new_rect.height())));
    }
}

Hwnd deepest_child_at(Hwnd window, Point local) {
    WindowRecord* rec = find_window(window);
    if (!rec) return kNoWindow;
    for (auto it = rec->children.rbegin(); it != rec->children.rend(); ++it) {
        WindowRecord* c = find_window(*it);
        if (!c || !(c->style & kStyleVisible) || !c->rect.contains(local)) continue;
        Point inner{local.x - c->rect.left, local.y - c->rect.bottom};
        Hwnd deeper = deepest_child_at(*it, inner);
        return deeper ? deeper : *it;
    }
    return kNoWindow;
}

}  // namespace

// kPosMinimize, kPosMaximize and kPosRestore are the frame's to carry out: it works out the new
// place itself and calls this with a move and a size, so here they change nothing.
bool set_window_pos(Hwnd window, Hwnd behind, int32_t x, int32_t y, int32_t width,
                    int32_t height, uint32_t flags) {
    WindowRecord* rec = find_window(window);
    if (!rec || window == kDesktop) return false;
    Rect r = rec->rect;
    if (flags & kPosMove) {
        r = Rect::from_size(bounded_coordinate(x), bounded_coordinate(y), r.width(), r.height());
    }
    if (flags & kPosSize) {
        r = Rect::from_size(r.left, r.bottom, bounded_side(width), bounded_side(height));
    }
    if (r.left != rec->rect.left || r.bottom != rec->rect.bottom || r.right != rec->rect.right ||
        r.top != rec->rect.top) {
        apply_new_rect(window, r);
    }
    rec = find_window(window);
    if (!rec) return false;
    if (flags & kPosZOrder) {
        restack(*rec, behind);
        if (rec->parent == kDesktop) {
            if (is_visible(window)) mark_screen_dirty(rec->rect);
        } else {
            invalidate(rec->parent, &rec->rect, true);
        }
    }
    if (flags & kPosShow) show_window(window, true);
    if (flags & kPosHide) show_window(window, false);
    if ((flags & kPosActivate) && is_window(window)) set_active_window(top_level_of(window));
    return is_window(window);
}

Rect window_rect(Hwnd window) {
    WindowRecord* rec = find_window(window);
    return rec ? rec->rect : Rect{};
}

Rect client_rect(Hwnd window) {
    WindowRecord* rec = find_window(window);
    return rec ? Rect{0, 0, rec->rect.width(), rec->rect.height()} : Rect{};
}

Rect screen_rect(Hwnd window) {
    WindowRecord* rec = find_window(window);
    if (!rec) return Rect{};
    Point o = screen_origin(window);
    return Rect::from_size(o.x, o.y, rec->rect.width(), rec->rect.height());
}

Point map_point(Hwnd from, Hwnd to, Point p) {
    Point a = screen_origin(from);
    Point b = screen_origin(to);
    return Point{p.x + a.x - b.x, p.y + a.y - b.y};
}

Hwnd window_from_point(Point screen) {
    Hwnd hit = deepest_child_at(kDesktop, screen);
    return hit ? hit : kDesktop;
}

}  // namespace pm
