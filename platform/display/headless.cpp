// The headless back end: the screen in memory, a manual clock, and input that tests and scripts
// queue.
#include "platform/display/headless.h"

#include <deque>

#include "platform/display/state.h"

namespace pm {

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend() { display_state().live_headless = this; }
    ~HeadlessBackend() override {
        if (display_state().live_headless == this) display_state().live_headless = nullptr;
    }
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
    bool presents_screen() const override { return false; }
    bool idle() override { return idle_handler && idle_handler(idle_context); }

    void queue(const InputEvent& e) { input_.push_back(e); }
    void advance(uint64_t ms) { clock_ += ms; }
    void set_clock(uint64_t t) {
        if (t > clock_) clock_ = t;
    }

    IdleHandler idle_handler = nullptr;   // asked when the queue is idle
    void* idle_context = nullptr;         // handed to it

private:
    std::deque<InputEvent> input_;  // injected input, oldest first
    uint64_t clock_ = 0;            // the manual clock, milliseconds
};

namespace {

// The headless back end that is alive, which the controls act on; null when there is none.
HeadlessBackend* live() { return display_state().live_headless; }

}  // namespace

Backend* create_headless_backend(int32_t screen_width, int32_t screen_height) {
    (void)screen_width;
    (void)screen_height;
    return new HeadlessBackend;
}

void inject(const InputEvent& event) {
    if (HeadlessBackend* b = live()) b->queue(event);
}

void advance_clock(uint64_t ms) {
    if (HeadlessBackend* b = live()) b->advance(ms);
}

void set_headless_clock(uint64_t t) {
    if (HeadlessBackend* b = live()) b->set_clock(t);
}

uint64_t headless_clock() { HeadlessBackend* b = live();
    return b ? b->now_ms() : 0; }

void set_idle_handler(IdleHandler handler, void* context) {
    if (HeadlessBackend* b = live()) {
        b->idle_handler = handler;
        b->idle_context = context;
    }
}

}  // namespace pm
