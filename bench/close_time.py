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
CLIENT_MESSAGE, DESTROY_NOTIFY, UNMAP_NOTIFY = 33, 17, 18


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def xlib():
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.c_void_p]
    for name in ("XFlush", "XPending", "XConnectionNumber"):
        getattr(x, name).argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    return x


def main(pid, window):
    x = xlib()
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("close_time: cannot open the display")
    process = os.pidfd_open(pid)
    x.XSelectInput(display, window, STRUCTURE_NOTIFY)
    x.XSync(display, 0)
    request = Event()
    request.client.type = CLIENT_MESSAGE
    request.client.window = window
    request.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    request.client.format = 32
    request.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    asked = time.monotonic()
    x.XSendEvent(display, window, 0, 0, ctypes.byref(request))
    x.XFlush(display)
    gone = ended = None
    connection = x.XConnectionNumber(display)
    event = Event()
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
