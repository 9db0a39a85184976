// What the host back ends (SDL, X11) share of showing each top-level window as a host window of
// its own: the part of a host window's record that does not depend on the host, the sizes and
// places asked of the host (a report of one of them is its answer, any other its own doing), the
// changed rectangles not yet shown, and the pass that arranges the host windows as the platform
// has its top-level windows. What differs between hosts (making a window, showing, hiding,
// iconifying, raising, titling it) the pass asks of the back end through a few hooks.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/display/backend.h"

namespace pm {

// The largest side of a host window in host pixels: SDL's window surface of a larger one would
// overflow, so neither host back end keeps one larger.
inline constexpr int kLargestHostSide = 8192;
// More changed rectangles of one host window than this are shown as their bounds.
inline constexpr size_t kMostPendingRects = 512;
// Sizes and places asked of a host window that are remembered (a drag of the border asks for
// one each motion).
inline constexpr size_t kMostAsked = 64;

// A rectangle of host pixels, x right and y down from the top-left corner.
struct HostRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// Where a screen rectangle goes on the host: its top-left corner, not yet bounded to the
// coordinates the host takes, and its size, 1 to kLargestHostSide host pixels a side.
struct HostPlace {
    int64_t x = 0;
    int64_t y = 0;
    int w = 1;
    int h = 1;
};

// a / b rounded down (toward minus infinity), b > 0.
int32_t floor_div(int64_t a, int b);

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

// Begins the record of a new host window for top: its top-left corner at place on the host,
// width by height host pixels.
void begin_host_record(HostRecord& host, const TopWindow& top, Point place, int width, int height);

// The host window of a back end's that shows window, or the one with the host's id; null when
// none does.
template <class Host>
Host* host_showing(const std::vector<std::unique_ptr<Host>>& hosts, Hwnd window) {
    for (const auto& host : hosts) {
        if (host->window == window) return host.get();
    }
    return nullptr;
}
template <class Host>
Host* host_with_id(const std::vector<std::unique_ptr<Host>>& hosts, uint32_t id) {
    for (const auto& host : hosts) {
        if (host->id == id) return host.get();
    }
    return nullptr;
}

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

// What the arrangement pass has a host do to a host window.
enum class HostAction : uint8_t {
    Retitle,   // show host.title, just set
    Raise,     // above the others
    Restore,   // from iconified
    Hide,
    Iconify,   // ask the host to
};

// A back end that shows each top-level window as a host window of its own, unless it shows the
// whole desktop in one (windows_on_host_ false), the screen composed into it as its screen
// target. It keeps its host windows, records that begin with a HostRecord, and lends them to the
// arrangement pass through the hooks below.
class HostWindowBackend : public Backend, public ScreenTarget {
public:
    HostWindowBackend(int32_t width, int32_t height, bool size_given)
        : width_(width), height_(height), size_given_(size_given) {}

    void present(const Surface& screen, const Rect& area) override;
    ScreenTarget* screen_target() override { return windows_on_host_ ? nullptr : this; }
    void show_now() override { flush(); }
    void screen_size(int32_t* width, int32_t* height) override;
    bool shows_windows() const override { return windows_on_host_; }
    void arrange_windows(const TopWindow* windows, size_t count) final;

protected:
    // Shows what was presented: the windows to show first, in their places and order, then the
    // changed rectangles of every window.
    virtual void flush() = 0;
    // Queues an event for the window system (dropped when the queue is full).
    virtual void queue(const InputEvent& event) = 0;
    void queue_about(InputEvent::Kind kind, Hwnd window);
    // The host sized the window itself (a window manager's maximise, tiling or keyboard
    // sizing). The window system is told the size in whole screen pixels; until it answers, the
    // host window counts as that large, so that a window that keeps its own size is given it
    // back when the windows are next arranged, and one that takes the host's is not asked to
    // shed a part of a screen pixel.
    void take_host_size(HostRecord& host, int width, int height);
    // The host moved the window itself (a window manager's own move) to place, its top-left
    // corner on the host: the platform's window follows.
    void take_host_place(HostRecord& host, Point place);
    // The screen point of a host pixel, and where a screen rectangle goes on the host.
    Point screen_point(int32_t host_x, int32_t host_y) const;
    HostPlace host_place(const Rect& r) const;
    // Unless its size was given, the screen becomes what fits in the host's usable area (at
    // scale_): all of it, or less the decorations around the desktop's one window.
    void fit_screen(int usable_width, int usable_height);

    // The host windows, in no order, as the back end keeps them.
    virtual size_t host_count() const = 0;
    virtual HostRecord& host_at(size_t index) = 0;
    virtual HostRecord* host_of(Hwnd window) = 0;
    // A hidden host window for the top-level window, kept with the others; null when the host
    // cannot make one.
    virtual HostRecord* make_host(const TopWindow& top) = 0;
    // Destroys the host window at index (forget_host first) and forgets it.
    virtual void drop_host(size_t index) = 0;
    // Whether the host may iconify a window it is asked to (false: the platform's icon of a
    // minimised frame is shown as a host window of its own instead).
    virtual bool host_iconifies() const = 0;
    // A window the host was asked to iconify is not iconified when its time is up.
    virtual void host_did_not_iconify() = 0;
    // What the host is told of a window: its owner (top's differs from host.owner, which it
    // sets), the frame's state, its place and size.
    virtual void follow_owner(HostRecord& host, const TopWindow& top) = 0;
    virtual void follow_frame_state(HostRecord& host, const TopWindow& top) {
        (void)host; (void)top;
    }
    virtual void place_host(HostRecord& host, const Rect& rect) = 0;
    // Has the host do it to the window.
    virtual void act_on_host(HostRecord& host, HostAction action) = 0;
    // A window is to be shown at the next flush.
    virtual void show_asked(HostRecord& host) { (void)host; }
    // A window was shown, hidden or restored: the host keyboard may have gone elsewhere.
    virtual void keyboard_may_move() = 0;

    void show_host(HostRecord& host, bool show);
    void iconify_host(HostRecord& host, Hwnd icon);
    // Where the host has not iconified a window it was asked to by now, the platform's icon of
    // the frame is shown instead.
    void check_minimise_deadlines(uint64_t now);
    // The host's stacking follows the platform's z-order.
    void restack_hosts();
    // A host window about to go: no longer stacked, nor the owner of any other.
    void forget_host(const HostRecord& host);

    int32_t width_;                 // the screen's size in screen pixels
    int32_t height_;
    bool size_given_;               // PAGREL_SCREEN set it: keep it
    int scale_ = 1;                 // host pixels a screen pixel is wide and high
    HostRect usable_{0, 0, 1024, 768};   // the host's usable area (the display's, the root's
                                         // work area): the screen's top-left corner at its own
    bool windows_on_host_ = true;   // every top-level window is a host window
    std::vector<Hwnd> stacking_;    // the top-level windows as last arranged, bottom of the
                                    // z-order first
    std::vector<uint32_t> stacked_; // ids of the mapped host windows, bottom first, as last
                                    // raised
    Hwnd active_ = kNoWindow;       // the platform's active window, as last arranged
    bool active_changed_ = false;   // the host keyboard should follow it

private:
    void arrange_one(const TopWindow& top, Hwnd icon);
    bool wanted_shown(const TopWindow& top);
    void hide_host(HostRecord& host);
};

}  // namespace pm
