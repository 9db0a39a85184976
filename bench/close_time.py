#!/usr/bin/env python3
"""How long a program stays after its window goes: asks the window to close the way a window
manager does (WM_DELETE_WINDOW), notes when the X server reports the window unmapped or
destroyed, and when the process ends (a pidfd), reading both as they come.
    close_time.py PID WINDOW
prints "gone G ms after the request, ended E ms after the window went"; exit status 1 when the
process did not end within ten seconds.
"""
import ctypes
import os
import select
import sys
import time

STRUCTURE_NOTIFY = 1 << 17
DESTROY_NOTIFY, UNMAP_NOTIFY = 17, 18

# The end-to-end test's Xlib helpers: its close request is a window manager's.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import e2e_tools  # noqa: E402


def xlib():
    x = e2e_tools.xlib()
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    return x


def main(pid, window):
    x = xlib()
    display = e2e_tools.open_display(x)
    process = os.pidfd_open(pid)
    x.XSelectInput(display, window, STRUCTURE_NOTIFY)
    x.XSync(display, 0)
    asked = time.monotonic()
    e2e_tools.send_client_message(x, display, window,
                                  x.XInternAtom(display, b"WM_PROTOCOLS", 0),
                                  [x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)])
    gone = ended = None
    connection = x.XConnectionNumber(display)
    event = e2e_tools.Event()
    while ended is None and time.monotonic() - asked < 10:
        ready, _, _ = select.select([connection, process], [], [], 0.5)
        # The window's end is read before the process's, should both have come at once.
        while x.XPending(display):
            x.XNextEvent(display, ctypes.byref(event))
            if event.type in (DESTROY_NOTIFY, UNMAP_NOTIFY) and gone is None:
                gone = time.monotonic()
        if process in ready:
            ended = time.monotonic()
    if ended is None:
        sys.exit("close_time: the program did not end within 10 s of the close request")
    if gone is None:
        gone = ended
    print("gone %.1f ms after the request, ended %.1f ms after the window went"
          % ((gone - asked) * 1000, (ended - gone) * 1000))


if __name__ == "__main__":
    main(int(sys.argv[1]), int(sys.argv[2]))
