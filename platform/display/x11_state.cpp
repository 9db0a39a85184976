#include "platform/display/x11_state.h"

namespace pm {

namespace {

X11MaxAction ask(X11MaxState& s, bool maximized, uint64_t now) {
    s.asking = true;
    s.asked = maximized;
    s.unanswered = false;
    s.until = now + kX11StateWait;
    return maximized ? X11MaxAction::AskMaximize : X11MaxAction::AskRestore;
}

}  // namespace

X11MaxAction x11_max_arranged(X11MaxState& s, bool platform_maximized, uint64_t now) {
    if (platform_maximized != s.platform) s.unanswered = false;   // a new change: ask anew
    s.platform = platform_maximized;
    if (s.telling) {
        // The frame has not taken the host's state yet: the windows are arranged between the
        // report and the frame's answer. A frame that keeps its own past the wait refused it.
        if (platform_maximized == s.host) {
            s.telling = false;
            return X11MaxAction::None;
        }
        if (now < s.until) return X11MaxAction::None;
        s.telling = false;
    }
    if (s.asking) {
        // The answer decides: a platform that changed its mind meanwhile is asked for then.
        if (now < s.until) return X11MaxAction::None;
        s.asking = false;
        s.unanswered = true;
    }
    if (platform_maximized == s.host) return X11MaxAction::None;
    if (s.unanswered && platform_maximized == s.asked) return X11MaxAction::None;
    return ask(s, platform_maximized, now);
}

X11MaxAction x11_max_reported(X11MaxState& s, bool host_maximized, uint64_t now) {
    s.host = host_maximized;
    if (s.asking) {
        if (host_maximized == s.asked) {
            s.asking = false;
            if (host_maximized != s.platform) return ask(s, s.platform, now);
            return X11MaxAction::None;
        }
        // The state before the question, still passing: the answer is yet to come.
        if (now < s.until) return X11MaxAction::None;
        s.asking = false;
    }
    s.unanswered = false;
    if (host_maximized == s.platform) {
        s.telling = false;
        return X11MaxAction::None;
    }
    s.telling = true;
    s.until = now + kX11StateWait;
    return host_maximized ? X11MaxAction::TellMaximize : X11MaxAction::TellRestore;
}

}  // namespace pm
