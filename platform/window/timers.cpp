// Timers by window and id on the platform clock (the back end's: real time on a display, a
// manual clock on the headless back end).
#include <algorithm>

#include "platform/window/state.h"

namespace pm {

bool start_timer(Hwnd window, uint32_t id, uint32_t period_ms) {
    WindowSystem& s = ws();
    if (!find_window(window)) return false;
    // A period of 0 would be due again at once, for ever, on a clock that stands still.
    uint32_t period = std::max<uint32_t>(1, period_ms);
    uint64_t due = now_ms() + period;
    for (TimerRecord& t : s.timers) {
        if (t.window == window && t.id == id) {
            t.period = period;
            t.due = due;
            return true;
        }
    }
    s.timers.push_back(TimerRecord{window, id, period, due, s.timer_serial++});
    return true;
}

bool stop_timer(Hwnd window, uint32_t id) {
    auto& timers = ws().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const TimerRecord& t) {
        return t.window == window && t.id == id;
    });
    if (it == timers.end()) return false;
    timers.erase(it);
    return true;
}

uint64_t now_ms() {
    Backend* b = ws().backend;
    return b ? b->now_ms() : 0;
}

// The earliest due timer (the one started first among equals) gives its message; its period
// starts again from now.
bool take_due_timer(QueuedMsg* out) {
    auto& timers = ws().timers;
    if (timers.empty()) return false;
    uint64_t now = now_ms();
    TimerRecord* best = nullptr;
    for (TimerRecord& t : timers) {
        if (t.due > now || !find_window(t.window)) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.serial < best->serial)) best = &t;
    }
    if (!best) return false;
    *out = QueuedMsg{best->window, Msg::Timer, static_cast<Param>(best->id), 0, now};
    best->due = now + best->period;
    return true;
}

bool next_timer_due(uint64_t* due) {
    const auto& timers = ws().timers;
    if (timers.empty()) return false;
    uint64_t best = timers.front().due;
    for (const TimerRecord& t : timers) best = std::min(best, t.due);
    *due = best;
    return true;
}

void drop_timers_of(Hwnd window) {
    auto& timers = ws().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const TimerRecord& t) { return t.window == window; }),
                 timers.end());
}

}  // namespace pm
