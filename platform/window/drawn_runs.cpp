// The character runs each window has drawn, as the window-tree dump lists them: what a screen
// reader would read. A window's runs stand in reading order (baselines from the top, each from
// the left), and what is painted over goes, character by character: a row drawn again in
// pieces, over its old text moved by a scroll or in a second colour, replaces that text rather
// than standing beside it, so each text that shows is listed once.
#include <algorithm>
#include <limits>

#include "platform/window/state.h"

namespace pm {

namespace {

struct Span64 {
    int64_t left = 0;
    int64_t right = 0;
};

int32_t to_int32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

Rect client_of(const WindowRecord& rec) { return Rect{0, 0, rec.rect.width(), rec.rect.height()}; }

bool cells_meet(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

Rect run_cell(const DrawnRun& r) {
    return Rect{r.start.x, r.start.y - r.below, r.start.x + r.width, r.start.y + r.above};
}

// The columns character k of the run takes, from the pen before it to the pen after it.
Span64 character_span(const DrawnRun& r, int64_t pen, size_t k) {
    int64_t next = pen + r.advances[k];
    return Span64{std::min(pen, next), std::max(pen, next)};
}

// Where an area reaches an edge of the window it reaches past it: what the window does not show
// beyond that edge goes with what it shows next to it.
struct Reach {
    int64_t left, bottom, right, top;
};

Reach reach_of(const Rect& area, const Rect& client) {
    constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    return Reach{area.left <= client.left ? kLeast : area.left,
                 area.bottom <= client.bottom ? kLeast : area.bottom,
                 area.right >= client.right ? kMost : area.right,
                 area.top >= client.top ? kMost : area.top};
}

// Does the area paint over all of the cell of character k, which starts at pen?
bool character_covered(const DrawnRun& r, int64_t pen, size_t k, const Reach& reach) {
    Span64 s = character_span(r, pen, k);
    return s.left < s.right && reach.left <= s.left && s.right <= reach.right;
}

enum class Covered { None, Some, All };

// How much of the run the area paints over: each character whose cell it covers. Cells of
// neighbouring lines, and of a large font beside a small one, overlap by a pixel or more while
// both texts stay readable, so only covering counts. A run without a cell, or whose characters
// have no width, is covered where it starts. Most runs lie on other lines, and the rest are
// read without making anything.
Covered how_covered(const DrawnRun& r, const Rect& area, const Reach& reach) {
    const int64_t bottom = int64_t{r.start.y} - r.below;
    const int64_t top = int64_t{r.start.y} + r.above;
    if (bottom >= top) return area.contains(r.start) ? Covered::All : Covered::None;
    if (bottom < reach.bottom || top > reach.top) return Covered::None;
    int64_t pen = r.start.x;
    size_t wide = 0, covered = 0;
    for (size_t k = 0; k < r.advances.size(); ++k) {
        if (r.advances[k] != 0) ++wide;
        if (character_covered(r, pen, k, reach)) ++covered;
        pen += r.advances[k];
    }
    if (wide == 0) return area.contains(r.start) ? Covered::All : Covered::None;
    return covered == 0 ? Covered::None : covered == wide ? Covered::All : Covered::Some;
}

// Which characters of a run the area paints over in part (Covered::Some). A character without
// width goes with the one before it, and those before the first with width go with that one.
std::vector<bool> characters_covered(const DrawnRun& r, const Reach& reach) {
    const size_t n = r.advances.size();
    std::vector<bool> covered(n, false);
    size_t first = n;
    int64_t pen = r.start.x;
    for (size_t k = 0; k < n; ++k) {
        covered[k] = character_covered(r, pen, k, reach);
        if (r.advances[k] != 0 && first == n) first = k;
        pen += r.advances[k];
    }
    for (size_t k = 0; k < first && first < n; ++k) covered[k] = covered[first];
    for (size_t k = first + 1; k < n; ++k) {
        if (r.advances[k] == 0) covered[k] = covered[k - 1];
    }
    return covered;
}

// Characters [from, to) of the run as a run of their own.
DrawnRun piece_of(const DrawnRun& r, size_t from, size_t to) {
    int64_t left = r.start.x, width = 0;
    for (size_t k = 0; k < from; ++k) left += r.advances[k];
    for (size_t k = from; k < to; ++k) width += r.advances[k];
    DrawnRun piece;
    piece.start = Point{to_int32(left), r.start.y};
    piece.width = to_int32(width);
    piece.below = r.below;
    piece.above = r.above;
    piece.text = r.text.substr(from, to - from);
    piece.advances.assign(r.advances.begin() + static_cast<std::ptrdiff_t>(from),
                          r.advances.begin() + static_cast<std::ptrdiff_t>(to));
    return piece;
}

// The run without its covered characters: the pieces between them, left to right.
void add_uncovered_pieces(const DrawnRun& r, const std::vector<bool>& covered,
                          std::vector<DrawnRun>& out) {
    size_t k = 0;
    while (k < covered.size()) {
        if (covered[k]) {
            ++k;
            continue;
        }
        size_t end = k;
        while (end < covered.size() && !covered[end]) ++end;
        out.push_back(piece_of(r, k, end));
        k = end;
    }
}

bool reads_before(const DrawnRun& a, const DrawnRun& b) {
    return a.start.y > b.start.y || (a.start.y == b.start.y && a.start.x < b.start.x);
}

// Pieces of runs that overlapped on one baseline may stand out of order.
void keep_reading_order(std::vector<DrawnRun>& runs) {
    if (!std::is_sorted(runs.begin(), runs.end(), reads_before))
        std::stable_sort(runs.begin(), runs.end(), reads_before);
}

// b continues a on its baseline: it starts where a ends.
bool continues(const DrawnRun& a, const DrawnRun& b) {
    return a.start.y == b.start.y && int64_t{a.start.x} + a.width == b.start.x;
}

void join(DrawnRun& a, const DrawnRun& b) {
    a.text += b.text;
    a.advances.insert(a.advances.end(), b.advances.begin(), b.advances.end());
    a.width = to_int32(int64_t{a.width} + b.width);
    a.below = std::max(a.below, b.below);
    a.above = std::max(a.above, b.above);
}

}  // namespace

void cut_runs_under(WindowRecord& rec, const Rect& area) {
    if (area.empty() || rec.runs.empty()) return;
    const Reach reach = reach_of(area, client_of(rec));
    auto& runs = rec.runs;
    size_t first = 0;
    while (first < runs.size() && how_covered(runs[first], area, reach) == Covered::None) ++first;
    if (first == runs.size()) return;
    std::vector<DrawnRun> kept;
    kept.reserve(runs.size() + 1);
    for (size_t i = 0; i < runs.size(); ++i) {
        Covered c = i < first ? Covered::None : how_covered(runs[i], area, reach);
        if (c == Covered::None) {
            kept.push_back(std::move(runs[i]));
        } else if (c == Covered::Some) {
            add_uncovered_pieces(runs[i], characters_covered(runs[i], reach), kept);
        }
    }
    runs = std::move(kept);
    keep_reading_order(runs);
}

void move_runs(WindowRecord& rec, int32_t dx, int32_t dy) {
    for (DrawnRun& r : rec.runs) {
        r.start.x += dx;
        r.start.y += dy;
    }
    const Rect client = client_of(rec);
    auto& runs = rec.runs;
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [&](const DrawnRun& r) { return !cells_meet(run_cell(r), client); }),
               runs.end());
}

// A run that starts exactly where another on its baseline ends continues it, so that a row
// drawn in pieces reads as one run, whatever order the pieces came in.
void record_drawn_run(Hwnd window, Point start, int32_t below, int32_t above, const char* text,
                      int32_t count, const int32_t* increments, const int32_t* widths) {
    WindowRecord* rec = find_window(window);
    if (!rec || !text || count <= 0 || (!increments && !widths)) return;
    DrawnRun run;
    run.start = start;
    run.below = below;
    run.above = above;
    run.text.assign(text, static_cast<size_t>(count));
    run.advances.resize(static_cast<size_t>(count));
    int64_t pen = 0, lowest = 0, highest = 0;
    for (int32_t k = 0; k < count; ++k) {
        int32_t advance = increments ? increments[k] : widths[static_cast<uint8_t>(text[k])];
        run.advances[static_cast<size_t>(k)] = advance;
        pen += advance;
        lowest = std::min(lowest, pen);
        highest = std::max(highest, pen);
    }
    run.width = to_int32(pen);
    cut_runs_under(*rec, Rect{to_int32(start.x + lowest), start.y - below,
                              to_int32(start.x + highest), start.y + above});
    auto& runs = rec->runs;
    auto at = std::upper_bound(runs.begin(), runs.end(), run, reads_before);
    if (at != runs.begin() && continues(*(at - 1), run)) {
        at = at - 1;
        join(*at, run);
    } else {
        at = runs.insert(at, std::move(run));
    }
    auto next = at + 1;
    if (next != runs.end() && continues(*at, *next)) {
        join(*at, *next);
        runs.erase(next);
    }
}

void forget_runs_under(Hwnd window, const Rect& area) {
    if (WindowRecord* rec = find_window(window)) cut_runs_under(*rec, area);
}

const std::vector<DrawnRun>& drawn_runs(Hwnd window) {
    static const std::vector<DrawnRun> none;
    WindowRecord* rec = find_window(window);
    return rec ? rec->runs : none;
}

}  // namespace pm
