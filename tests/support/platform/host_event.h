// Input made by hand as a host reports it: the one builder of the platform tests' events, and
// the mouse helper that sends a press, a move or a release and runs the queue.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/display/backend.h"

namespace pmtest {

// HostEvent(Kind::Key).key(VK_F1).up().send(): the fields an event of that kind carries, the
// rest as a back end leaves them.
class HostEvent {
public:
    explicit HostEvent(pm::InputEvent::Kind kind) { event_.kind = kind; }
    HostEvent& at(pm::Point screen) {
        event_.position = screen;
        return *this;
    }
    HostEvent& key(uint16_t vkey, uint8_t character = 0, uint16_t modifiers = 0) {
        event_.vkey = vkey;
        event_.character = character;
        event_.modifiers = modifiers;
        return *this;
    }
    HostEvent& up() {
        event_.key_up = true;
        return *this;
    }
    HostEvent& repeated() {
        event_.repeat = true;
        return *this;
    }
    HostEvent& about(pm::Hwnd window) {
        event_.window = window;
        return *this;
    }
    HostEvent& sized(pm::Point size) {
        event_.size = size;
        return *this;
    }
    const pm::InputEvent& event() const { return event_; }
    // Injects the event and runs the queue until it is idle.
    void send() const;

private:
    pm::InputEvent event_;
};

// The mouse pressed, moved or released at a screen point; the queue runs until idle.
void mouse(pm::InputEvent::Kind kind, pm::Point screen);

}  // namespace pmtest
