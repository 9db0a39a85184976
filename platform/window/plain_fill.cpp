// What a window's last fill of the whole of itself left plain, so that its next fill in that
// colour writes only where something was drawn since, row by row. A view that clears its page
// and draws the next one then writes, and presents, the text it replaces and the text it draws
// rather than a screenful of background.
//
// While a window remembers, every pixel of its area is that colour or lies in what it drew.
// Whatever may put other pixels there makes it forget: another window's drawing that meets its
// area (a child's, a parent's, a sibling's above), a new or resized picture, the window moving.
// So the pixels a scroll moves inside its area are its own, and what it drew moves with them.
#include <algorithm>

#include "platform/window/state.h"

namespace pm {

namespace {

bool empty(const Span& s) { return s.right <= s.left; }

Span unite(const Span& a, const Span& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    return Span{std::min(a.left, b.left), std::max(a.right, b.right)};
}

Span cut(const Span& s, int32_t left, int32_t right) {
    return Span{std::max(s.left, left), std::min(s.right, right)};
}

// What of a drawn span a fill of columns [left, right) leaves drawn: nothing when it covers the
// span, the part beside it when it covers one end, all of it when it lies inside.
Span left_by_fill(const Span& s, int32_t left, int32_t right) {
    if (empty(s) || (left <= s.left && s.right <= right)) return Span{};
    if (left <= s.left && s.left < right) return Span{right, s.right};
    if (left < s.right && s.right <= right) return Span{s.left, left};
    return s;
}

// Whether the rows of area are rows the fill keeps spans for.
bool rows_kept(const PlainFill& plain, const Rect& area) {
    return area.bottom >= plain.bottom &&
           area.top <= plain.bottom + static_cast<int32_t>(plain.drawn.size());
}

void drop_entry(Hwnd window) {
    auto& list = ws().remembering;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [window](const Remembering& e) { return e.window == window; }),
               list.end());
}

void clear(PlainFill& plain) {
    plain.known = false;
    plain.drawn.clear();   // keeps its memory for the next fill
}

void forget(WindowRecord& rec) {
    if (rec.plain.known) drop_entry(rec.handle);
    clear(rec.plain);
}

void remember(Hwnd window, Hwnd top_level, WindowRecord& rec, Rgb colour, const Rect& whole) {
    if (rec.plain.known) drop_entry(window);
    ws().remembering.push_back(Remembering{window, top_level, whole});
    rec.plain.known = true;
    rec.plain.colour = colour;
    rec.plain.bottom = whole.bottom;
    rec.plain.drawn.assign(static_cast<size_t>(whole.height()), Span{});
}

void add_drawn(WindowRecord& rec, const Rect& area) {
    PlainFill& plain = rec.plain;
    if (!rows_kept(plain, area)) {
        forget(rec);
        return;
    }
    for (int32_t y = area.bottom; y < area.top; ++y) {
        Span& s = plain.drawn[static_cast<size_t>(y - plain.bottom)];
        s = unite(s, Span{area.left, area.right});
    }
}

// The drawn parts of area, a rectangle for each run of rows drawn alike (a row of text is one);
// what the fill covers is no longer drawn. Past `most` the last part takes in the rest.
int drawn_parts(PlainFill& plain, const Rect& area, Rect* parts, int most) {
    int count = 0;
    for (int32_t y = area.bottom; y < area.top; ++y) {
        Span& s = plain.drawn[static_cast<size_t>(y - plain.bottom)];
        const Span w = cut(s, area.left, area.right);
        s = left_by_fill(s, area.left, area.right);
        if (empty(w)) continue;
        const Rect row{w.left, y, w.right, y + 1};
        Rect* last = count > 0 ? &parts[count - 1] : nullptr;
        if (last && last->top == y && last->left == w.left && last->right == w.right)
            last->top = y + 1;
        else if (count == most)
            *last = pm::unite(*last, row);
        else
            parts[count++] = row;
    }
    return count;
}

// Every window that remembers a fill, other than `except`, whose area in top_level's picture
// meets `area` forgets it. (A window hidden since keeps its area there: whatever is drawn over
// it meanwhile meets that.)
void forget_others(Hwnd except, Hwnd top_level, const Rect& area) {
    auto& list = ws().remembering;
    for (size_t i = 0; i < list.size();) {
        const Remembering& e = list[i];
        const bool another = e.window != except && e.top_level == top_level;
        if (!another || intersect(e.whole, area).empty()) {
            ++i;
            continue;
        }
        if (WindowRecord* rec = find_window(e.window)) clear(rec->plain);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

int plain_fill_parts(Hwnd window, Hwnd top_level, const Rect& area, Rgb colour, Rect* parts,
                     int most) {
    WindowRecord* rec = find_window(window);
    if (area.empty() || most < 1) return 0;
    parts[0] = area;
    if (!rec) return 1;
    PlainFill& plain = rec->plain;
    const bool same = plain.known && plain.colour == colour && rows_kept(plain, area);
    const int count = same ? drawn_parts(plain, area, parts, most) : 1;
    Point origin;
    const Rect whole = visible_area_in_picture(window, &origin);
    if (!whole.empty() && area.covers(whole))
        remember(window, top_level, *rec, colour, whole);
    else if (plain.known && !same)
        add_drawn(*rec, area);
    Rect written;
    for (int i = 0; i < count; ++i) written = pm::unite(written, parts[i]);
    if (!written.empty()) forget_others(window, top_level, written);
    return count;
}

void note_window_drew(Hwnd window, Hwnd top_level, const Rect& area) {
    if (area.empty()) return;
    WindowRecord* rec = find_window(window);
    if (rec && rec->plain.known) add_drawn(*rec, area);
    forget_others(window, top_level, area);
}

Rect note_pixels_moved(Hwnd window, Hwnd top_level, const Rect& area, int32_t dx, int32_t dy) {
    const Rect to = intersect(offset(area, dx, dy), area);
    WindowRecord* rec = find_window(window);
    Rect changed = to;
    if (rec && rec->plain.known && !rows_kept(rec->plain, area)) forget(*rec);
    if (rec && rec->plain.known && !to.empty()) {
        // A row takes the drawn span of the row its pixels came from and keeps its own where
        // they were not written over; plain pixels moved onto plain ones change nothing. The
        // rows go in the order that reads each source row before it is changed.
        PlainFill& plain = rec->plain;
        changed = Rect{};
        const int32_t first = dy > 0 ? to.top - 1 : to.bottom;
        const int32_t step = dy > 0 ? -1 : 1;
        for (int32_t y = first; y >= to.bottom && y < to.top; y += step) {
            Span& own = plain.drawn[static_cast<size_t>(y - plain.bottom)];
            const Span& from = plain.drawn[static_cast<size_t>(y - dy - plain.bottom)];
            const Span moved = cut(Span{from.left + dx, from.right + dx}, to.left, to.right);
            const Span both = cut(unite(own, moved), to.left, to.right);
            own = unite(own, moved);
            if (!empty(both)) changed = pm::unite(changed, Rect{both.left, y, both.right, y + 1});
        }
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
