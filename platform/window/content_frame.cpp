// The report of the first frame that shows the program's content: the program says when a
// window drew it, the window system says when that frame has reached the host.
#include "platform/display/first_frame.h"
#include "platform/window/state.h"
#include "platform/window/window.h"

namespace pm {

void mark_content_drawn(Hwnd window) {
    WindowSystem& s = ws();
    if (s.content_reported) return;
    // A window that shows it wins over one still hidden.
    if (s.content_drawn != kNoWindow && is_visible(s.content_drawn)) return;
    // Asked once per start: after that every paint of the content returns at the first test.
    if (!first_frame_report_asked()) {
        s.content_reported = true;
        return;
    }
    s.content_drawn = window;
}

// A window painted while hidden shows its content only once it is shown: the report waits.
void report_content_frame() {
    WindowSystem& s = ws();
    if (s.content_drawn == kNoWindow) return;
    if (!find_window(s.content_drawn)) {
        s.content_drawn = kNoWindow;   // gone before it was seen: the next one counts
        return;
    }
    if (!is_visible(s.content_drawn)) return;
    s.content_drawn = kNoWindow;
    s.content_reported = true;
    // What was just composed goes to the host now, not before the next wait for input, so that
    // the time reported is that of a frame the host has.
    if (s.backend) s.backend->show_now();
    report_first_frame();
}

}  // namespace pm
