/*
 * Follows one button press from capture to release through a PressTrack the caller owns,
 * repainting only when the pressed look flips. A nonzero part marks a press in progress; moves and
 * releases outside one do nothing.
 */
#include "platform/controls/press_track.h"

#include "platform/window/window.h"

namespace pm {

namespace {

// The window is repainted whenever its pressed look changes.
void show_inside(Hwnd window, PressTrack* track, bool inside) {
    if (track->inside == inside) return;
    track->inside = inside;
    invalidate(window, nullptr, false);
}

}  // namespace

void press_begin(Hwnd window, PressTrack* track, int part) {
    if (part == 0) return;
    set_capture(window);
    track->part = part;
    show_inside(window, track, true);
}

void press_move(Hwnd window, PressTrack* track, int part_under) {
    if (track->part == 0) return;
    show_inside(window, track, part_under == track->part);
}

int press_end(Hwnd window, PressTrack* track, int part_under) {
    if (track->part == 0) return 0;
    int chosen = part_under == track->part ? track->part : 0;
    // Cleared before the capture goes, so a press_cancel called in answer finds nothing left to
    // change.
    track->part = 0;
    show_inside(window, track, false);
    if (capture_window() == window) set_capture(kNoWindow);
    return chosen;
}

void press_cancel(Hwnd window, PressTrack* track) {
    track->part = 0;
    show_inside(window, track, false);
}

}  // namespace pm
