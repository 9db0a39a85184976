// The headless back end: the screen in memory, a manual clock, and input that tests and scripts
// queue.
#include "platform/display/headless.h"

#include <deque>

#include "platform/display/dump.h"
#include "platform/display/png.h"
#include "platform/window/internal.h"
#include "platform/window/state.h"

namespace pm {

namespace {

// Acts as a display without a host: pictures are dropped, input comes from a queue, and time moves
// only when a caller moves it. The free functions reach the current back end through headless()
// and turn keys, text, clicks and drops into queued events, which wait_input hands out oldest
// first. run_clock alternates step_clock_towards with running the message queue, so that timers
// get their turn.
class HeadlessBackend final : public Backend {
public:
    // Nothing is lost by ignoring the picture: screen_target stays null here, so the window system
    // keeps the raster itself.
    void present(const Surface& screen, const Rect& area) override {
        (void)screen;
        (void)area;
    }
    bool wait_input(uint64_t timeout_ms, InputEvent* event) override {
        (void)timeout_ms;   // never waits: nothing arrives while it would
        if (input_.empty()) return false;
        *event = input_.front();
        input_.pop_front();
        return true;
    }
    uint64_t now_ms() override { return clock_; }
    bool is_headless() const override { return true; }

    void queue(const InputEvent& e) { input_.push_back(e); }
    void advance(uint64_t ms) { clock_ += ms; }
    void set_clock(uint64_t t) { clock_ = t; }

    IdleHandler idle = nullptr;     // asked when the queue is idle
    void* idle_context = nullptr;   // handed to it

private:
    std::deque<InputEvent> input_;  // injected input, oldest first
    uint64_t clock_ = 0;            // the manual clock, milliseconds
};

// The cast relies on HeadlessBackend being the class that answers true to is_headless.
HeadlessBackend* headless() {
    Backend* b = current_backend();
    return b && b->is_headless() ? static_cast<HeadlessBackend*>(b) : nullptr;
}

}  // namespace

Backend* create_headless_backend(int32_t screen_width, int32_t screen_height) {
    (void)screen_width;
    (void)screen_height;
    return new HeadlessBackend;
}

bool call_idle_handler() {
    HeadlessBackend* h = headless();
    return h && h->idle && h->idle(h->idle_context);
}

void inject(const InputEvent& event) {
    if (HeadlessBackend* h = headless()) h->queue(event);
}

void press_key(uint16_t vkey, uint8_t character, uint16_t modifiers) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.vkey = vkey;
    e.character = character;
    e.modifiers = modifiers;
    // The queue stores a copy, so the same event can be altered and sent again as the release,
    // modifiers included.
    inject(e);
    e.key_up = true;
    inject(e);
}

void type_text(const char* cp850_text) {
    if (!cp850_text) return;
    for (const char* p = cp850_text; *p; ++p) press_key(0, static_cast<uint8_t>(*p), 0);
}

void click(Point screen, int button, bool double_click) {
    InputEvent e;
    e.button = button;
    e.position = screen;
    e.kind = InputEvent::Kind::MouseDown;
    inject(e);
    e.kind = InputEvent::Kind::MouseUp;
    inject(e);
    // A double click queues four events in all: down, up, double-click, up.
    if (!double_click) return;
    e.kind = InputEvent::Kind::MouseDoubleClick;
    inject(e);
    e.kind = InputEvent::Kind::MouseUp;
    inject(e);
}

void drop_file(const char* host_path) {
    InputEvent e;
    e.kind = InputEvent::Kind::Drop;
    e.path = host_path ? host_path : "";
    inject(e);
}

void advance_clock(uint64_t ms) {
    if (HeadlessBackend* h = headless()) h->advance(ms);
}

void run_clock(uint64_t ms) {
    HeadlessBackend* h = headless();
    if (!h) return;
    // Fixed before the first run, so clock steps made while the queue runs count towards ms
    // instead of adding to it.
    uint64_t target = h->now_ms() + ms;
    if (!run_until_idle()) return;
    while (step_clock_towards(target)) {
        if (!run_until_idle()) return;
    }
}

void set_idle_handler(IdleHandler handler, void* context) {
    if (HeadlessBackend* h = headless()) {
        h->idle = handler;
        h->idle_context = context;
    }
}

bool write_png(const Surface& surface, const char* path) { return write_png_file(surface, path); }

std::string dump_json() { return window_tree_json(); }

bool write_dump(const char* path) { return write_window_tree(path); }

bool step_clock_towards(uint64_t target) {
    HeadlessBackend* h = headless();
    if (!h || h->now_ms() >= target) return false;
    uint64_t now = h->now_ms();
    uint64_t next = target;
    uint64_t due = 0;
    // Only a timer strictly ahead of the clock is a stop; one already due would hold the clock
    // still or set it back. At 1000 with target 1500 and a timer due at 1200, the clock goes to
    // 1200, then to 1500.
    if (next_timer_due(&due) && due > now && due < target) next = due;
    h->set_clock(next);
    return true;
}

}  // namespace pm
