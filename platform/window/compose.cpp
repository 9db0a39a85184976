// The screen: composed from the desktop colour (or the desktop's picture, when something paints
// on it) and the visible top-level windows' pictures in z-order, only where something changed,
// when the queue goes idle or the screen is asked for; into the back end's own picture when it
// gives one, else into the raster that is then presented.
// A back end that shows windows gets no screen: each top-level window's changed areas are
// presented from its own picture, after the back end has been told where the windows are, and
// a raster of the screen is made only when the screen is asked for (a snapshot).
#include <algorithm>

#include "platform/window/state.h"

namespace pm {

namespace {

// More separate areas than this are merged into one (a page of rows of text at the largest
// screen stays apart).
constexpr size_t kMaxDirtyAreas = 512;

// Pixels an area may take in besides two it joins. Showing one more rectangle costs the X server
// about as much as showing 6,000 to 7,000 more pixels (measured with Xvfb: some 5 us a rectangle,
// 0.75 ns a pixel), so rows of text of much the same length are shown as one across the leading
// between them, and a long row beside short ones stays apart.
constexpr int64_t kJoinSlack = 8192;

int64_t pixels_of(const Rect& r) { return r.empty() ? 0 : int64_t{r.width()} * r.height(); }

// Two areas become one where their bounds hold about as many pixels as the two shown apart,
// whether they touch or not. Apart, the pixels they share would be shown twice.
bool joins(const Rect& a, const Rect& b) {
    return pixels_of(unite(a, b)) - pixels_of(a) - pixels_of(b) <= kJoinSlack;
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
            const Rgb* from = picture.row(y - at.y) + (r.left - at.x);
            Rgb* to = screen_.row(y) + r.left;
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

bool backend_presents_screen() {
    Backend* backend = ws().backend;
    return !backend || backend->presents_screen();
}

// The raster is composed into as things change only where the back end presents the screen
// from it, or once it has been asked for where the back end only keeps it (a headless run that
// never takes a snapshot never makes it); where the back end holds the picture or shows each
// window itself, nothing draws there until the screen is asked for.
bool screen_raster_kept() {
    const WindowSystem& s = ws();
    return !s.shows_windows && !backend_target() && (backend_presents_screen() || s.screen_asked);
}

// Where the raster waits for its first ask, it is made now and composed whole, then kept.
void start_keeping_screen() {
    WindowSystem& s = ws();
    if (s.screen_asked || s.shows_windows || backend_target() || backend_presents_screen()) return;
    s.screen_asked = true;
    s.screen.resize(s.screen.width, s.screen.height, system_colour(SysColour::Desktop));
    s.screen_dirty.assign(1, s.screen.bounds());
}

// The screen raster at a size, or only the size where nothing composes into it.
void size_screen(int32_t width, int32_t height) {
    WindowSystem& s = ws();
    if (!screen_raster_kept()) {
        s.screen.set_size_only(width, height);
    } else {
        s.screen.resize(width, height, system_colour(SysColour::Desktop));
    }
}

}  // namespace

void init_screen(int32_t width, int32_t height) {
    WindowSystem& s = ws();
    size_screen(width, height);
    s.screen_dirty.clear();
    s.screen_dirty.push_back(s.screen.bounds());
}

namespace {

// Adds an area (already clipped) to a list of separate areas: it joins every area it overlaps
// or makes one rectangle with, until there is none; too many areas become one.
void add_area(std::vector<Rect>& areas, Rect r) {
    if (r.empty()) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < areas.size(); ++i) {
            if (!joins(areas[i], r)) continue;
            r = unite(r, areas[i]);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    areas.push_back(r);
    if (areas.size() > kMaxDirtyAreas) {
        Rect all;
        for (const Rect& d : areas) all = unite(all, d);
        areas.assign(1, all);
    }
}

// A window's role by its class where the class has one; else a dialog when it has an owner or
// no title bar (a banner, short-lived), a window of its own otherwise.
HostRole host_role(const WindowRecord& rec) {
    const WindowSystem& s = ws();
    auto it = s.host_roles.find(rec.class_name);
    if (it != s.host_roles.end()) return it->second;
    if (find_window(rec.owner) || child_by_id(rec.handle, kFidTitleBar) == kNoWindow)
        return HostRole::Dialog;
    return HostRole::Window;
}

// Tells the back end the top-level windows as they are now.
void arrange_windows() {
    WindowSystem& s = ws();
    WindowRecord* desktop = find_window(kDesktop);
    if (!desktop) return;
    Hwnd main = s.hooks.main_window ? s.hooks.main_window() : kNoWindow;
    s.arranged.clear();
    for (Hwnd top : desktop->children) {
        WindowRecord* rec = find_window(top);
        if (!rec) continue;
        TopWindow t;
        t.window = top;
        t.owner = top_level_of(rec->owner);
        t.role = host_role(*rec);
        t.rect = rec->rect;
        t.visible = (rec->style & kStyleVisible) != 0;
        t.active = top == s.active;
        t.listed = top == main;
        const char* listed = t.listed && s.hooks.list_title ? s.hooks.list_title(top) : nullptr;
        t.title = listed ? listed : rec->text.c_str();
        if (s.hooks.host_facts) s.hooks.host_facts(top, &t);
        s.arranged.push_back(t);
    }
    s.backend->arrange_windows(s.arranged.data(), s.arranged.size());
}

void present_windows() {
    WindowSystem& s = ws();
    arrange_windows();
    WindowRecord* desktop = find_window(kDesktop);
    if (!desktop) return;
    for (Hwnd top : desktop->children) {
        WindowRecord* rec = find_window(top);
        if (!rec || rec->shown_dirty.empty()) continue;
        std::vector<Rect> areas;
        areas.swap(rec->shown_dirty);
        if (!rec->picture || !(rec->style & kStyleVisible)) continue;
        for (const Rect& r : areas) s.backend->present_window(top, *rec->picture, r);
    }
}

}  // namespace

void mark_screen_dirty(const Rect& area) {
    WindowSystem& s = ws();
    if (s.shows_windows) return;
    add_area(s.screen_dirty, intersect(area, s.screen.bounds()));
}

void mark_window_shown_dirty(Hwnd top_level) {
    WindowRecord* rec = find_window(top_level);
    if (!rec || rec->parent != kDesktop || !rec->picture) return;
    add_area(rec->shown_dirty, rec->picture->bounds());
}

void mark_all_shown_dirty() {
    for (Hwnd top : children_of(kDesktop)) mark_window_shown_dirty(top);
}

void mark_shown_under(Hwnd top_level) {
    const WindowRecord* gone = find_window(top_level);
    if (!gone || gone->parent != kDesktop) return;
    for (Hwnd top : children_of(kDesktop)) {
        WindowRecord* rec = find_window(top);
        if (!rec || top == top_level || !rec->picture || !(rec->style & kStyleVisible)) continue;
        const Rect under = intersect(rec->rect, gone->rect);
        if (!under.empty())
            add_area(rec->shown_dirty, offset(under, -rec->rect.left, -rec->rect.bottom));
    }
}

void show_changes_now() {
    compose_screen();
    if (ws().backend) ws().backend->show_now();
}

void set_class_host_role(const char* class_name, HostRole role) {
    if (class_name) ws().host_roles[class_name] = role;
}

uint64_t picture_change_count() { return ws().picture_changes; }

void mark_picture_dirty(Hwnd top_level, const Rect& area) {
    ++ws().picture_changes;
    WindowRecord* rec = find_window(top_level);
    if (!rec || area.empty()) return;
    if (top_level == kDesktop) {
        mark_screen_dirty(area);
        return;
    }
    if (rec->parent != kDesktop || !is_visible(top_level)) return;
    if (ws().shows_windows) {
        if (rec->picture) add_area(rec->shown_dirty, intersect(area, rec->picture->bounds()));
        return;
    }
    mark_screen_dirty(offset(area, rec->rect.left, rec->rect.bottom));
}

namespace {

void compose_changes() {
    WindowSystem& s = ws();
    if (s.shows_windows) {
        present_windows();
        return;
    }
    if (s.screen_dirty.empty()) return;
    std::vector<Rect> areas;
    areas.swap(s.screen_dirty);
    if (ScreenTarget* target = backend_target()) {
        for (const Rect& r : areas) compose_area(*target, r);
        return;
    }
    if (!screen_raster_kept()) return;  // composed whole when first asked for
    RasterTarget raster(s.screen);
    for (const Rect& r : areas) compose_area(raster, r);
    if (s.backend) {
        for (const Rect& r : areas) s.backend->present(s.screen, r);
    }
}

}  // namespace

void compose_screen() {
    compose_changes();
    report_content_frame();
}

namespace {

// The window's place keeping its distance from the top of a screen dy taller, and on the screen:
// wholly where it fits, else from the top-left corner.
Point reachable_place(const Rect& r, int32_t dy, int32_t width, int32_t height) {
    int32_t top = r.top + dy;
    top = r.height() <= height ? std::clamp(top, r.height(), height) : height;
    int32_t left = r.width() <= width ? std::clamp(r.left, 0, width - r.width()) : 0;
    return Point{left, top - r.height()};
}

}  // namespace

void resize_screen(int32_t width, int32_t height) {
    WindowSystem& s = ws();
    WindowRecord* desktop = find_window(kDesktop);
    width = std::clamp(width, 1, kLargestScreenSide);
    height = std::clamp(height, 1, kLargestScreenSide);
    if (!desktop || (width == s.screen.width && height == s.screen.height)) return;
    const int32_t dy = height - s.screen.height;
    size_screen(width, height);
    s.screen_dirty.clear();
    mark_screen_dirty(s.screen.bounds());
    desktop->rect = Rect{0, 0, width, height};
    if (desktop->picture) {
        desktop->picture->resize(width, height, system_colour(SysColour::Desktop));
        forget_plain_fills(kDesktop);
    }
    invalidate(kDesktop, nullptr, false);
    for (Hwnd top : children_of(kDesktop)) {
        Point p = reachable_place(window_rect(top), dy, width, height);
        set_window_pos(top, kNoWindow, p.x, p.y, 0, 0, kPosMove);
    }
    if (s.hooks.screen_resized) s.hooks.screen_resized(dy);
}

const Surface& screen_surface() {
    start_keeping_screen();
    compose_screen();
    WindowSystem& s = ws();
    if (!screen_raster_kept()) {
        // Asked for rarely where the back end holds the picture or shows the windows: composed
        // whole each time.
        s.screen.resize(s.screen.width, s.screen.height, system_colour(SysColour::Desktop));
        RasterTarget raster(s.screen);
        compose_area(raster, s.screen.bounds());
    }
    return s.screen;
}

}  // namespace pm
