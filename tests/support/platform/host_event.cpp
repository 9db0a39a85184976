/*
 * Puts a built event into the platform's input and drains the queue before returning to the test.
 */
#include "tests/support/platform/host_event.h"

#include "platform/display/headless.h"
#include "platform/window/window.h"

namespace pmtest {

void HostEvent::send() const {
    pm::inject(event_);
    pm::run_until_idle();
}

void mouse(pm::InputEvent::Kind kind, pm::Point screen) { HostEvent(kind).at(screen).send(); }

}  // namespace pmtest
