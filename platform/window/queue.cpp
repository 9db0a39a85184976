// Sending and posting messages, the one message queue, and the loops that fetch from it.
//
// What comes next from the queue: posted messages (first in, first out); then input from the back
// end; then one paint message for the first window in tree order that awaits one; then one timer
// message per due timer. When nothing is pending the loop shows the screen and waits for input
// until the next timer is due. On the headless back end nothing ever waits: it asks the idle
// handler (a script, a test) for more; when that has nothing, the main frame is asked to close,
// and if even that leaves the queue idle, the loop ends with a quit. So nothing can hang.
#include <algorithm>

#include "platform/window/state.h"

namespace pm {

namespace {

// Keeps a loop that never goes idle (a window that invalidates itself while it paints) from
// running for ever inside run_until_idle.
constexpr int kMaxMessagesPerIdleRun = 1000000;
// The longest single wait for input, so that a clock that jumps is noticed.
constexpr uint64_t kLongestWait = 60000;

enum class Fetch { Message, Quit, Nothing };

// Takes the next pending message without waiting. The quit message stays queued when leave_quit
// is set (or a modal loop runs).
Fetch fetch_pending(QueuedMsg* out, bool leave_quit) {
    WindowSystem& s = ws();
    for (;;) {
        if (!s.posted.empty()) {
            const QueuedMsg& front = s.posted.front();
            if (front.msg == Msg::Quit) {
                *out = front;
                if (leave_quit || !s.modal_windows.empty()) return Fetch::Quit;
                s.posted.pop_front();
                return Fetch::Quit;
            }
            *out = front;
            s.posted.pop_front();
            return Fetch::Message;
        }
        InputEvent event;
        if (s.backend && s.backend->wait_input(0, &event)) {
            if (route_input(event, out)) return Fetch::Message;
            continue;   // the input may have posted messages, or done its work at once
        }
        if (take_paint_message(out)) return Fetch::Message;
        if (take_due_timer(out)) return Fetch::Message;
        return Fetch::Nothing;
    }
}

// The headless back end has gone idle: ask the idle handler, then close the main frame once,
// then end the loop. True when the idle handler did something.
bool run_idle_policy() {
    WindowSystem& s = ws();
    if (s.backend && s.backend->idle()) return true;
    if (!s.idle_close_posted) {
        s.idle_close_posted = true;
        Hwnd main = s.hooks.main_window ? s.hooks.main_window() : kNoWindow;
        if (main != kNoWindow) {
            post(main, Msg::Close, 0, 0);
            return false;
        }
    }
    post_quit();
    return false;
}

// Waits for input on a real display until the next timer is due; an event that becomes a
// message is handed back.
bool wait_for_input(QueuedMsg* out) {
    WindowSystem& s = ws();
    uint64_t timeout = kLongestWait;
    uint64_t due = 0;
    if (next_timer_due(&due)) {
        uint64_t now = now_ms();
        timeout = due > now ? std::min(due - now, kLongestWait) : 0;
    }
    InputEvent event;
    if (!s.backend->wait_input(timeout, &event)) return false;
    return route_input(event, out);
}

}  // namespace

Result send(Hwnd window, MsgId msg, Param p1, Param p2) {
    WindowRecord* rec = find_window(window);
    if (!rec || !rec->proc) return 0;
    return rec->proc(window, msg, p1, p2);
}

bool post(Hwnd window, MsgId msg, Param p1, Param p2) {
    if (window != kNoWindow && !find_window(window)) return false;
    ws().posted.push_back(QueuedMsg{window, msg, p1, p2, now_ms()});
    return true;
}

void post_quit() { post(kNoWindow, Msg::Quit, 0, 0); }

bool get_message(QueuedMsg* out) {
    WindowSystem& s = ws();
    QueuedMsg scratch;
    if (!out) out = &scratch;
    for (;;) {
        Fetch f = fetch_pending(out, false);
        if (f == Fetch::Message) return true;
        if (f == Fetch::Quit) return false;
        compose_screen();
        if (!s.backend || s.backend->is_headless()) {
            if (!run_idle_policy()) continue;
            // What the idle handler did may have brought no message (a modal dialog ended by a
            // test step): a message to nobody lets the caller's loop look at its state again.
            f = fetch_pending(out, false);
            if (f == Fetch::Quit) return false;
            if (f == Fetch::Nothing) *out = QueuedMsg{kNoWindow, 0, 0, 0, now_ms()};
            return true;
        }
        if (wait_for_input(out)) return true;
    }
}

// A quit message is left queued, whether a modal loop runs or not: the caller's own loop meets it
// in get_message.
bool peek_message(QueuedMsg* out) {
    QueuedMsg scratch;
    if (!out) out = &scratch;
    return fetch_pending(out, true) == Fetch::Message;
}

// A paint message whose window procedure never began painting validates the window afterwards,
// so that one forgotten begin_paint cannot bring the same paint message back for ever.
Result dispatch(const QueuedMsg& msg) {
    if (msg.msg != Msg::Paint) return send(msg.window, msg.msg, msg.p1, msg.p2);
    WindowRecord* rec = find_window(msg.window);
    if (!rec) return 0;
    uint32_t before = rec->paint_count;
    Result r = send(msg.window, msg.msg, msg.p1, msg.p2);
    rec = find_window(msg.window);
    if (rec && rec->paint_count == before) validate(msg.window);
    return r;
}

bool run_until_idle() {
    QueuedMsg m;
    bool quit = false;
    for (int i = 0; i < kMaxMessagesPerIdleRun; ++i) {
        Fetch f = fetch_pending(&m, true);
        if (f == Fetch::Quit) {
            quit = true;
            break;
        }
        if (f == Fetch::Nothing) break;
        dispatch(m);
    }
    compose_screen();
    return !quit;
}

int modal_depth() { return static_cast<int>(ws().modal_windows.size()); }
void enter_modal(Hwnd window) { ws().modal_windows.push_back(window); }
void leave_modal() {
    if (!ws().modal_windows.empty()) ws().modal_windows.pop_back();
}

}  // namespace pm
