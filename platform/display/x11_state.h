// Whether a host window is maximised, as two sides say it: the platform's frame (maximised by
// its own button or Alt+F10, restored by Alt+F5) and the window manager (_NET_WM_STATE, changed
// by its own title bar, keys or a tool such as wmctrl). Each side's change is carried to the
// other, and neither side's echo of a change is taken for a change of its own: a question put
// to one side waits a while for its answer, and what comes meanwhile is the old state passing.
// Needs no server: the back end does what the returned action says.
#pragma once
#include <cstdint>

namespace pm {

// How long one side gets to answer (ms): a window manager that takes longer, or a frame that
// did not follow, has refused.
inline constexpr uint64_t kX11StateWait = 1000;

struct X11MaxState {
    bool platform = false;       // the platform's frame is maximised, as last arranged
    bool host = false;           // the window manager's _NET_WM_STATE has both maximised states
    bool asking = false;         // the host was asked for `asked` and has not answered yet
    bool asked = false;          // the state last asked of the host
    bool unanswered = false;     // the host let the last question pass unanswered: not asked again
                                 // for the same state
    bool telling = false;        // the platform was told of `host` and has not followed yet
    uint64_t until = 0;          // the question or the telling counts until then
};

enum class X11MaxAction : uint8_t {
    None,
    AskMaximize,     // ask the window manager to maximise the window
    AskRestore,      // ask it to take the maximised state away
    TellMaximize,    // the platform's frame is to maximise
    TellRestore,     // the platform's frame is to be restored
};

// The platform arranged the window, maximised or not.
X11MaxAction x11_max_arranged(X11MaxState& state, bool platform_maximized, uint64_t now);
// The window manager's _NET_WM_STATE says the window is maximised or not.
X11MaxAction x11_max_reported(X11MaxState& state, bool host_maximized, uint64_t now);

}  // namespace pm
