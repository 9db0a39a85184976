// Invalid areas, paint messages, presentation spaces for painting, scrolling a window's picture.
//
// Child windows draw into their top-level window's picture. A presentation space is clipped to
// one rectangle, so a window's painting is not kept off the windows above it (its children, its
// later siblings and those of its ancestors, kStyleClipChildren or not): instead, wherever a
// window paints, the windows above it get that area invalidated too, and since paint messages
// come in tree order (parents first, then the siblings bottom first), they paint over it next.
// Drawing through get_ps does the same for the area it drew when the space is released. So the
// picture always ends up with the children on top, as kStyleClipChildren asks.
#include <algorithm>
#include <cstring>

#include "platform/gpi/ps.h"
#include "platform/window/state.h"

namespace pm {

namespace {

Rect client_of(const WindowRecord& rec) { return Rect{0, 0, rec.rect.width(), rec.rect.height()}; }

// The window's lower-left corner in its picture.
Point picture_origin(Hwnd window) {
    Point o;
    WindowRecord* rec = find_window(window);
    while (rec && rec->handle != kDesktop && rec->parent != kDesktop) {
        o.x += rec->rect.left;
        o.y += rec->rect.bottom;
        rec = find_window(rec->parent);
    }
    return o;
}

// Invalidates the part of a picture area (picture coordinates) that the window covers, with its
// children; hidden windows are left alone.
void invalidate_picture_area(Hwnd window, const Rect& area) {
    WindowRecord* rec = find_window(window);
    if (!rec || !(rec->style & kStyleVisible)) return;
    Point o = picture_origin(window);
    Rect local = intersect(offset(area, -o.x, -o.y), client_of(*rec));
    if (!local.empty()) invalidate(window, &local, true);
}

bool find_paint(Hwnd window, QueuedMsg* out) {
    WindowRecord* rec = find_window(window);
    if (!rec || !(rec->style & kStyleVisible)) return false;
    if (!rec->invalid.empty()) {
        *out = QueuedMsg{window, Msg::Paint, 0, 0, now_ms()};
        return true;
    }
    for (Hwnd child : rec->children) {
        if (find_paint(child, out)) return true;
    }
    return false;
}

void collect_tree(Hwnd window, std::vector<Hwnd>& out) {
    WindowRecord* rec = find_window(window);
    if (!rec) return;
    out.push_back(window);
    for (Hwnd child : rec->children) collect_tree(child, out);
}

// What the window system keeps of what its spaces draw: the screen to compose, the runs.
const PsHost kPsHost = {mark_picture_dirty, note_window_drew, plain_fill_parts,
                        picture_change_count, record_drawn_run, forget_runs_under};

Ps make_ps(Hwnd window, bool painting, Rect* update) {
    WindowRecord* rec = find_window(window);
    if (!rec) {
        if (update) *update = Rect{};
        return nullptr;
    }
    Point origin;
    Rect visible = visible_area_in_picture(window, &origin);
    Rect clip = visible;
    if (painting) {
        Rect invalid = intersect(rec->invalid, client_of(*rec));
        clip = intersect(offset(invalid, origin.x, origin.y), visible);
        Rect area = clip.empty() ? Rect{} : offset(clip, -origin.x, -origin.y);
        rec->invalid = Rect{};
        ++rec->paint_count;
        if (!area.empty()) {
            cut_runs_under(*rec, area);
            invalidate_windows_above(window, area);
        }
        if (update) *update = area;
    }
    Hwnd owner = picture_owner(window);
    PsColours colours{system_colour(SysColour::WindowText),
                      system_colour(SysColour::WindowBackground)};
    Ps ps = create_ps(&kPsHost, window, owner, window_picture(owner), origin, clip, colours);
    if (ps) ps->painting = painting;
    return ps;
}

// Moves the pixels of area (picture coordinates) by dx, dy, keeping inside area, in place: the
// rows go in the order that reads each source row before it is written over (from the top down
// when the pixels move up), and each row is one overlapping move.
void move_pixels(Surface& picture, const Rect& area, int32_t dx, int32_t dy) {
    Rect dest = intersect(offset(area, dx, dy), area);
    if (dest.empty()) return;
    const size_t bytes = static_cast<size_t>(dest.width()) * sizeof(Rgb);
    auto move_row = [&](int32_t y) {
        Rgb* to = picture.row(y) + dest.left;
        const Rgb* from = picture.row(y - dy) + dest.left - dx;
        std::memmove(to, from, bytes);
    };
    if (dy > 0) {
        for (int32_t y = dest.top - 1; y >= dest.bottom; --y) move_row(y);
    } else {
        for (int32_t y = dest.bottom; y < dest.top; ++y) move_row(y);
    }
}

// The windows above the window in its picture that meet area (picture coordinates).
void windows_above(Hwnd window, const Rect& area, std::vector<Hwnd>& out) {
    auto add_tree = [&](Hwnd root) {
        std::vector<Hwnd> tree;
        collect_tree(root, tree);
        for (Hwnd h : tree) {
            Point o;
            Rect v = visible_area_in_picture(h, &o);
            if (!intersect(v, area).empty()) out.push_back(h);
        }
    };
    WindowRecord* rec = find_window(window);
    if (!rec) return;
    for (Hwnd child : rec->children) add_tree(child);
    Hwnd h = window;
    while (WindowRecord* r = find_window(h)) {
        if (r->handle == kDesktop || r->parent == kDesktop) break;
        WindowRecord* parent = find_window(r->parent);
        if (!parent) break;
        auto it = std::find(parent->children.begin(), parent->children.end(), h);
        if (it != parent->children.end()) {
            for (++it; it != parent->children.end(); ++it) add_tree(*it);
        }
        h = r->parent;
    }
}

void invalidate_uncovered(Hwnd window, const Rect& client, int32_t dx, int32_t dy) {
    if (dy > 0) {
        Rect strip{0, 0, client.right, std::min(dy, client.top)};
        invalidate(window, &strip, false);
    } else if (dy < 0) {
        Rect strip{0, std::max(0, client.top + dy), client.right, client.top};
        invalidate(window, &strip, false);
    }
    if (dx > 0) {
        Rect strip{0, 0, std::min(dx, client.right), client.top};
        invalidate(window, &strip, false);
    } else if (dx < 0) {
        Rect strip{std::max(0, client.right + dx), 0, client.right, client.top};
        invalidate(window, &strip, false);
    }
}

}  // namespace

Rect visible_area_in_picture(Hwnd window, Point* origin) {
    *origin = picture_origin(window);
    WindowRecord* rec = find_window(window);
    if (!rec) return Rect{};
    Rect area = client_of(*rec);
    while (rec->handle != kDesktop && rec->parent != kDesktop) {
        if (!(rec->style & kStyleVisible)) return Rect{};
        area = offset(area, rec->rect.left, rec->rect.bottom);
        rec = find_window(rec->parent);
        if (!rec) return Rect{};
        area = intersect(area, client_of(*rec));
    }
    // A window larger than the largest picture is drawn only as far as its picture reaches.
    if (rec->picture) area = intersect(area, rec->picture->bounds());
    return area;
}

void invalidate_windows_above(Hwnd window, const Rect& area_in_window) {
    Point origin;
    Rect visible = visible_area_in_picture(window, &origin);
    Rect area = intersect(offset(area_in_window, origin.x, origin.y), visible);
    if (area.empty()) return;
    WindowRecord* rec = find_window(window);
    if (!rec || window == kDesktop) return;
    for (Hwnd child : std::vector<Hwnd>(rec->children)) invalidate_picture_area(child, area);
    Hwnd h = window;
    while (WindowRecord* r = find_window(h)) {
        if (r->parent == kDesktop) break;
        std::vector<Hwnd> siblings = children_of(r->parent);
        auto it = std::find(siblings.begin(), siblings.end(), h);
        if (it != siblings.end()) {
            for (++it; it != siblings.end(); ++it) invalidate_picture_area(*it, area);
        }
        h = r->parent;
    }
}

bool take_paint_message(QueuedMsg* out) { return find_paint(kDesktop, out); }

// The desktop's children have pictures of their own: invalidating the desktop leaves them alone.
void invalidate(Hwnd window, const Rect* area, bool include_children) {
    WindowRecord* rec = find_window(window);
    if (!rec) return;
    Rect client = client_of(*rec);
    Rect r = area ? intersect(*area, client) : client;
    if (r.empty()) return;
    rec->invalid = unite(rec->invalid, r);
    if (!include_children || window == kDesktop) return;
    for (Hwnd child : std::vector<Hwnd>(rec->children)) {
        WindowRecord* c = find_window(child);
        if (!c || !(c->style & kStyleVisible)) continue;
        Rect part = intersect(r, c->rect);
        if (part.empty()) continue;
        Rect local = offset(part, -c->rect.left, -c->rect.bottom);
        invalidate(child, &local, true);
    }
}

void validate(Hwnd window) {
    if (WindowRecord* rec = find_window(window)) rec->invalid = Rect{};
}

Ps begin_paint(Hwnd window, Rect* update) { return make_ps(window, true, update); }

void end_paint(Ps ps) {
    if (ps) destroy_ps(ps);
}

Ps get_ps(Hwnd window) { return make_ps(window, false, nullptr); }

// Drawing outside painting may have covered windows above this one: they paint over it again.
void release_ps(Ps ps) {
    if (!ps) return;
    if (!ps->painting && !ps->drawn.empty() && find_window(ps->window)) {
        invalidate_windows_above(ps->window, offset(ps->drawn, -ps->origin.x, -ps->origin.y));
    }
    destroy_ps(ps);
}

void update_window(Hwnd window) {
    std::vector<Hwnd> tree;
    collect_tree(window, tree);
    for (Hwnd h : tree) {
        WindowRecord* rec = find_window(h);
        if (!rec || rec->invalid.empty() || !is_visible(h)) continue;
        dispatch(QueuedMsg{h, Msg::Paint, 0, 0, now_ms()});
    }
}

// The pixels that stand under the windows above this one were theirs, not this window's: those
// windows are repainted, and so is this window where their pixels went.
void scroll_window(Hwnd window, int32_t dx, int32_t dy, bool invalidate_uncovered_strip) {
    WindowRecord* rec = find_window(window);
    if (!rec || (dx == 0 && dy == 0)) return;
    Point origin;
    Rect visible = visible_area_in_picture(window, &origin);
    Hwnd owner = picture_owner(window);
    Surface* picture = window_picture(owner);
    Rect client = client_of(*rec);
    if (picture && !visible.empty()) {
        move_pixels(*picture, visible, dx, dy);
        // Only where pixels went can the picture have changed: the strip they left keeps its
        // pixels until it is painted.
        mark_picture_dirty(owner, note_pixels_moved(window, owner, visible, dx, dy));
    }
    move_runs(*rec, dx, dy);
    if (!rec->invalid.empty()) rec->invalid = intersect(offset(rec->invalid, dx, dy), client);
    if (invalidate_uncovered_strip) invalidate_uncovered(window, client, dx, dy);

    std::vector<Hwnd> above;
    windows_above(window, visible, above);
    for (Hwnd h : above) {
        Point o;
        Rect v = visible_area_in_picture(h, &o);
        Rect moved = intersect(offset(intersect(v, visible), dx, dy), visible);
        if (!moved.empty()) {
            Rect local = offset(moved, -origin.x, -origin.y);
            invalidate(window, &local, false);
        }
        invalidate(h, nullptr, false);
    }
}

}  // namespace pm
