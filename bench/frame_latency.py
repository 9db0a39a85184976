#!/usr/bin/env python3
"""Keystroke to presented frame, seen from outside the program, on an X display.

    frame_latency.py WINDOW KEYSYM COUNT [RESET_KEYSYM EVERY]

Presses KEYSYM (an X keysym name, e.g. Next) COUNT times through XTEST and measures, for each
press, the time from sending the key until the last change of WINDOW's pixels that the key
brought (the X server's Damage reports on the window, quiet for 40 ms after the last one). After
every EVERY presses RESET_KEYSYM (with Control, e.g. Home) goes back to the start, unmeasured.
Prints one line: the median, the smallest and the largest time in milliseconds.
"""
import ctypes
import ctypes.util
import select
import statistics
import sys
import time

QUIET_S = 0.040       # no damage for this long: the frame is complete
LONGEST_S = 2.0       # a key that changes nothing for this long counts as lost


def library(name):
    try:
        return ctypes.cdll.LoadLibrary(name)
    except OSError:
        sys.exit("frame_latency: %s is missing" % name)


x = library("libX11.so.6")
damage = library("libXdamage.so.1")
xtest = library("libXtst.so.6")

x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XStringToKeysym.restype = ctypes.c_ulong
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.restype = ctypes.c_ubyte
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_int)]
damage.XDamageCreate.restype = ctypes.c_ulong
damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

DAMAGE_REPORT_RAW_RECTANGLES = 0
DAMAGE_NOTIFY = 0


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def main():
    if len(sys.argv) not in (4, 6):
        sys.exit(__doc__)
    window = int(sys.argv[1], 0)
    key_name, count = sys.argv[2].encode(), int(sys.argv[3])
    reset_name = sys.argv[4].encode() if len(sys.argv) == 6 else b""
    reset_control = reset_name.startswith(b"ctrl+")
    if reset_control:
        reset_name = reset_name[len(b"ctrl+"):]
    every = int(sys.argv[5]) if len(sys.argv) == 6 else 0

    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("frame_latency: cannot open the display")
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not damage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
        sys.exit("frame_latency: the display has no Damage extension")
    damage.XDamageCreate(display, window, DAMAGE_REPORT_RAW_RECTANGLES)
    x.XSync(display, 0)
    fd = x.XConnectionNumber(display)
    event = Event()

    def drain():
        """Takes the pending events; the time of the last damage, or None."""
        last = None
        while x.XPending(display):
            x.XNextEvent(display, ctypes.byref(event))
            if event.type == event_base.value + DAMAGE_NOTIFY:
                last = time.perf_counter()
        return last

    def settle():
        """Waits until the window has been quiet for a while."""
        quiet_since = time.perf_counter()
        while time.perf_counter() - quiet_since < QUIET_S * 2:
            select.select([fd], [], [], QUIET_S)
            if drain() is not None:
                quiet_since = time.perf_counter()

    def press(name, control=False):
        code = x.XKeysymToKeycode(display, x.XStringToKeysym(name))
        if code == 0:
            sys.exit("frame_latency: no key %s" % name.decode())
        ctrl = x.XKeysymToKeycode(display, x.XStringToKeysym(b"Control_L"))
        if control:
            xtest.XTestFakeKeyEvent(display, ctrl, 1, 0)
        xtest.XTestFakeKeyEvent(display, code, 1, 0)
        xtest.XTestFakeKeyEvent(display, code, 0, 0)
        if control:
            xtest.XTestFakeKeyEvent(display, ctrl, 0, 0)
        x.XFlush(display)

    times = []
    settle()
    for i in range(count):
        if every and i and i % every == 0:
            press(reset_name, control=reset_control)
            settle()
        start = time.perf_counter()
        press(key_name)
        last = None
        while True:
            waited_from = last if last is not None else start
            limit = QUIET_S if last is not None else LONGEST_S
            remaining = limit - (time.perf_counter() - waited_from)
            if remaining <= 0:
                break
            select.select([fd], [], [], remaining)
            got = drain()
            if got is not None:
                last = got
        if last is None:
            sys.exit("frame_latency: press %d changed nothing in the window" % (i + 1))
        times.append((last - start) * 1000.0)
        settle()
    print("%.2f %.2f %.2f" % (statistics.median(times), min(times), max(times)))


if __name__ == "__main__":
    main()
