/*
 * Builds input events and hands them to inject, looks up shown controls in the window tree, and
 * moves the manual clock. The key, text, mouse and drop functions only inject; the queue is run
 * here by run_clock alone, which lets queued work finish, moves the clock one step and repeats
 * until the target time is reached or run_until_idle returns false.
 */
#include "platform/automation/input.h"

#include <string>
#include <vector>

#include "platform/window/state.h"
#include "platform/window/window.h"

namespace pm {

namespace {

bool headless_in_use() {
    Backend* b = current_backend();
    return b && b->is_headless();
}

bool named(Hwnd window, const std::string& name) {
    if (name == class_of(window)) return true;
    return text_of(window) == name;
}

// The control in window or below it, parents first.
Hwnd control_in(Hwnd window, const std::string& name, int32_t id) {
    // A hidden window ends the search of everything below it.
    if (!is_visible(window)) return kNoWindow;
    if (named(window, name)) {
        Hwnd control = child_by_id(window, id);
        // A window of the right name without a shown control of that id does not end the search;
        // its children are still tried.
        if (control != kNoWindow && is_visible(control)) return control;
    }
    for (Hwnd child : children_of(window)) {
        Hwnd control = control_in(child, name, id);
        if (control != kNoWindow) return control;
    }
    return kNoWindow;
}

}  // namespace

void press_key(uint16_t vkey, uint8_t character, uint16_t modifiers) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.vkey = vkey;
    e.character = character;
    e.modifiers = modifiers;
    inject(e);
    // The release repeats the press in every other field, modifiers included.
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
    if (!double_click) return;
    e.kind = InputEvent::Kind::MouseDoubleClick;
    inject(e);
    e.kind = InputEvent::Kind::MouseUp;
    inject(e);
}

void turn_wheel(Point screen, int notches) {
    InputEvent e;
    e.kind = InputEvent::Kind::Wheel;
    e.position = screen;
    e.wheel_lines = notches;
    inject(e);
}

void drop_file(const char* host_path) {
    InputEvent e;
    e.kind = InputEvent::Kind::Drop;
    e.path = host_path ? host_path : "";
    inject(e);
}

Hwnd find_shown_control(const char* name, int32_t id) {
    if (name == nullptr) return kNoWindow;
    std::vector<Hwnd> tops = children_of(kDesktop);
    // Siblings come bottom first, so the walk runs backwards to meet the topmost window first.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Hwnd control = control_in(*it, name, id);
        if (control != kNoWindow) return control;
    }
    return kNoWindow;
}

void run_clock(uint64_t ms) {
    if (!headless_in_use()) return;
    uint64_t target = headless_clock() + ms;
    if (!run_until_idle()) return;
    while (step_clock_towards(target)) {
        if (!run_until_idle()) return;
    }
}

bool step_clock_towards(uint64_t target) {
    if (!headless_in_use() || headless_clock() >= target) return false;
    uint64_t now = headless_clock();
    uint64_t next = target;
    uint64_t due = 0;
    // Only a due time strictly between now and target shortens the step, so the clock moves
    // forward on every call. At 100 with target 500, a timer due at 250 gives 250; one due at 100
    // or 600 gives 500.
    if (next_timer_due(&due) && due > now && due < target) next = due;
    set_headless_clock(next);
    return true;
}

}  // namespace pm
