// The screen: composed from the desktop colour (or the desktop's picture, when something paints
// on it) and the visible top-level windows' pictures in z-order, only where something changed,
// when the queue goes idle or the screen is asked for.
#include <algorithm>

#include "platform/window/state.h"

namespace pm {

namespace {

// More separate areas than this are merged into one.
constexpr size_t kMaxDirtyAreas = 16;

bool touch(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// The screen raster as a target.
class RasterTarget final : public ScreenTarget {
public:
    explicit RasterTarget(Surface& screen) : screen_(screen) {}
    void fill(const Rect& area, Rgb colour) override { screen_.fill(area, colour); }
    void copy(const Surface& picture, Point at, const Rect& area) override {
        Rect r = intersect(intersect(area, screen_.bounds()),
                           Rect::from_size(at.x, at.y, picture.width, picture.height));
        if (r.empty()) return;
        for (int32_t y = r.bottom; y < r.top; ++y) {
            const Rgb* from =
                &picture.pixels[static_cast<size_t>(y - at.y) * picture.width + (r.left - at.x)];
            Rgb* to = &screen_.pixels[static_cast<size_t>(y) * screen_.width + r.left];
            std::copy(from, from + r.width(), to);
        }
    }

private:
    Surface& screen_;
};

void compose_area(ScreenTarget& target, const Rect& area) {
    WindowRecord* desktop = find_window(kDesktop);
    if (!desktop) return;
    if (desktop->picture)
        target.copy(*desktop->picture, Point{0, 0}, area);
    else
        target.fill(area, system_colour(SysColour::Desktop));
    for (Hwnd top : desktop->children) {
        WindowRecord* rec = find_window(top);
        if (!rec || !(rec->style & kStyleVisible) || !rec->picture) continue;
        target.copy(*rec->picture, Point{rec->rect.left, rec->rect.bottom}, area);
    }
}

ScreenTarget* backend_target() {
    Backend* backend = ws().backend;
    return backend ? backend->screen_target() : nullptr;
}

}  // namespace

void init_screen(int32_t width, int32_t height) {
    WindowSystem& s = ws();
    if (backend_target()) {
        // The back end holds the picture: the screen is only its size here.
        s.screen = Surface{};
        s.screen.width = width;
        s.screen.height = height;
    } else {
        s.screen.resize(width, height, system_colour(SysColour::Desktop));
    }
    s.screen_dirty.clear();
    s.screen_dirty.push_back(s.screen.bounds());
}

void mark_screen_dirty(const Rect& area) {
    WindowSystem& s = ws();
    Rect r = intersect(area, s.screen.bounds());
    if (r.empty()) return;
    // Join every area the new one touches, until it touches none.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < s.screen_dirty.size(); ++i) {
            if (!touch(s.screen_dirty[i], r)) continue;
            r = unite(r, s.screen_dirty[i]);
            s.screen_dirty.erase(s.screen_dirty.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    s.screen_dirty.push_back(r);
    if (s.screen_dirty.size() > kMaxDirtyAreas) {
        Rect all;
        for (const Rect& d : s.screen_dirty) all = unite(all, d);
        s.screen_dirty.assign(1, all);
    }
}

namespace {
uint64_t g_picture_changes = 0;  // calls of mark_picture_dirty, for picture_change_count
}  // namespace

uint64_t picture_change_count() { return g_picture_changes; }

void reset_picture_changes() { g_picture_changes = 0; }

void mark_picture_dirty(Hwnd top_level, const Rect& area) {
    ++g_picture_changes;
    WindowRecord* rec = find_window(top_level);
    if (!rec || area.empty()) return;
    if (top_level == kDesktop) {
        mark_screen_dirty(area);
        return;
    }
    if (rec->parent != kDesktop || !is_visible(top_level)) return;
    mark_screen_dirty(offset(area, rec->rect.left, rec->rect.bottom));
}

void compose_screen() {
    WindowSystem& s = ws();
    if (s.screen_dirty.empty()) return;
    std::vector<Rect> areas;
    areas.swap(s.screen_dirty);
    if (ScreenTarget* target = backend_target()) {
        for (const Rect& r : areas) compose_area(*target, r);
        return;
    }
    RasterTarget raster(s.screen);
    for (const Rect& r : areas) compose_area(raster, r);
    if (s.backend) {
        for (const Rect& r : areas) s.backend->present(s.screen, r);
    }
}

const Surface& screen_surface() {
    compose_screen();
    WindowSystem& s = ws();
    if (backend_target()) {
        // Asked for rarely where the back end holds the picture: composed whole each time.
        s.screen.resize(s.screen.width, s.screen.height, system_colour(SysColour::Desktop));
        RasterTarget raster(s.screen);
        compose_area(raster, s.screen.bounds());
    }
    return s.screen;
}

}  // namespace pm
