#!/usr/bin/env python3
"""Helpers of run_e2e.sh: places from the window-tree dumps of headless runs, pixel checks of
window screenshots (binary PPM from ImageMagick's import), a window manager's close request, and
files dropped the way a file manager drops them (XDND).

Screen coordinates have their origin at the lower left; host window pixels at the upper left.
With a scale of 1 the host pixel of screen point (x, y) is (x, height - 1 - y).
"""
import ctypes
import json
import sys
import time
import urllib.parse


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def windows(dump, cls):
    return [w for w in dump["windows"] if w["class"] == cls and w["visible"]]


def host_point(dump, x, y):
    return x, dump["screen"]["height"] - 1 - y


def run_in(dump, cls, text, kind=None):
    """The screen point a little inside the start of a drawn run of text in a window of a class."""
    for w in windows(dump, cls):
        if kind is not None and w.get("menuKind") != kind:
            continue
        for run in w.get("drawn", []):
            if run["text"] == text:
                return w["rect"][0] + run["x"] + 6, w["rect"][1] + run["y"] + 4
    sys.exit("e2e_tools: no run %r in a %s window" % (text, cls))


def cmd_title(dump_path):
    print(load(dump_path)["windowList"][0])


def cmd_screen(dump_path):
    """The whole screen as a host rectangle."""
    screen = load(dump_path)["screen"]
    print(0, 0, screen["width"], screen["height"])


def cmd_menu_point(dump_path, text):
    """Screen point of a menu bar title: 'x y' for headless scripts."""
    x, y = run_in(load(dump_path), "#menu", text, "bar")
    print(x, y)


def cmd_pulldown_point(dump_path, text):
    x, y = run_in(load(dump_path), "#pulldown", text)
    print(x, y)


def cmd_host_point(dump_path, x, y):
    """The host window pixel of a screen point."""
    print(*host_point(load(dump_path), int(x), int(y)))


def host_rect(dump, rect):
    """A screen rectangle [x, y, w, h] as host 'left top width height'."""
    x, y, w, h = rect
    return x, dump["screen"]["height"] - (y + h), w, h


def cmd_rect(dump_path, cls, ident=None):
    """Host rectangle of the first visible window of a class (and id)."""
    dump = load(dump_path)
    for w in windows(dump, cls):
        if ident is None or w["id"] == int(ident):
            print(*host_rect(dump, w["rect"]))
            return
    sys.exit("e2e_tools: no visible %s window" % cls)


def vertical_bar(dump):
    for w in windows(dump, "#scrollbar"):
        if w["scrollbar"]["vertical"]:
            return w
    sys.exit("e2e_tools: no vertical scroll bar")


def cmd_vscroll_rect(dump_path):
    """Host rectangle of the main frame's vertical scroll bar."""
    dump = load(dump_path)
    print(*host_rect(dump, vertical_bar(dump)["rect"]))


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("e2e_tools: %s is not an 8-bit PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[i + 1:i + 1 + width * height * 3]


def pixel(image, x, y):
    width, _, rgb = image
    k = (y * width + x) * 3
    return rgb[k], rgb[k + 1], rgb[k + 2]


def cmd_differ(a_path, b_path, left, top, width, height, b_left=None, b_top=None):
    """How many pixels of a host rectangle differ between two screenshots; with b_left and b_top
    the rectangle of the second one is there (a window's shot against the whole screen's)."""
    a, b = read_ppm(a_path), read_ppm(b_path)
    left, top, width, height = int(left), int(top), int(width), int(height)
    dx = 0 if b_left is None else int(b_left) - left
    dy = 0 if b_top is None else int(b_top) - top
    if left < 0 or top < 0 or left + width > a[0] or top + height > a[1] or \
            left + dx < 0 or top + dy < 0 or left + dx + width > b[0] or top + dy + height > b[1]:
        sys.exit("e2e_tools: the rectangle is not inside both pictures (%dx%d, %dx%d)" %
                 (a[0], a[1], b[0], b[1]))
    # Rows are compared whole first: the tests poll with this until the pictures agree.
    count = 0
    for y in range(top, top + height):
        ka = (y * a[0] + left) * 3
        kb = ((y + dy) * b[0] + left + dx) * 3
        row_a, row_b = a[2][ka:ka + width * 3], b[2][kb:kb + width * 3]
        if row_a != row_b:
            count += sum(1 for k in range(0, width * 3, 3) if row_a[k:k + 3] != row_b[k:k + 3])
    print(count)


def cmd_size(shot_path):
    """A screenshot's width and height."""
    image = read_ppm(shot_path)
    print(image[0], image[1])


def cmd_pixel(shot_path, x, y):
    """One pixel of a screenshot as rrggbb."""
    print("%02x%02x%02x" % pixel(read_ppm(shot_path), int(x), int(y)))


def cmd_spot(dump_path, cls, fx, fy):
    """The host pixel at a fraction of the first visible window of a class (0 0 its top left)."""
    dump = load(dump_path)
    for w in windows(dump, cls):
        left, top, width, height = host_rect(dump, w["rect"])
        print(left + int(width * float(fx)), top + int(height * float(fy)))
        return
    sys.exit("e2e_tools: no visible %s window" % cls)


def cmd_hex_pairs(dump_path, shot_path):
    """Checks that the byte pairs of the first hex row alternate between two colours.

    The row's hex digits are two runs of 16 characters (8 pairs each), every character one
    increment E wide and one more E between the groups, so E is the groups' distance / 17.
    Prints the two colours; exits nonzero when they do not alternate.
    """
    dump = load(dump_path)
    image = read_ppm(shot_path)
    client = None
    for w in windows(dump, "Pagrel"):
        client = w
    if client is None:
        sys.exit("e2e_tools: no main client window")
    runs = client.get("drawn", [])
    top_y = max(r["y"] for r in runs)
    row = sorted((r for r in runs if r["y"] == top_y), key=lambda r: r["x"])
    groups = [r for r in row if len(r["text"]) == 16 and all(c in "0123456789ABCDEF" for c in r["text"])]
    if len(groups) < 2:
        sys.exit("e2e_tools: the top row is not a hex row: %r" % [r["text"] for r in row])
    step = (groups[1]["x"] - groups[0]["x"]) / 17.0
    background = None
    colours = []
    for g in groups[:2]:
        for j in range(8):
            counts = {}
            x0 = client["rect"][0] + g["x"] + int(2 * j * step)
            for x in range(x0, x0 + int(2 * step)):
                for dy in range(0, 12):
                    hx, hy = host_point(dump, x, client["rect"][1] + top_y + dy)
                    c = pixel(image, hx, hy)
                    counts[c] = counts.get(c, 0) + 1
            ranked = sorted(counts, key=counts.get, reverse=True)
            if background is None:
                background = ranked[0]
            ink = [c for c in ranked if c != background]
            if not ink:
                sys.exit("e2e_tools: pair %d of the top row is blank" % j)
            colours.append(ink[0])
    even, odd = colours[0], colours[1]
    if even == odd:
        sys.exit("e2e_tools: the pairs are all %s" % (even,))
    for j, c in enumerate(colours):
        if c != (even if j % 2 == 0 else odd):
            sys.exit("e2e_tools: pair %d is %s, not %s" % (j, c, even if j % 2 == 0 else odd))
    print("even pairs %02x%02x%02x, odd pairs %02x%02x%02x on %02x%02x%02x" % (even + odd + background))


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("owner", ctypes.c_ulong), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class Selection(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage),
                ("request", SelectionRequest), ("selection", Selection),
                ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE, SELECTION_REQUEST, SELECTION_NOTIFY = 33, 30, 31


def xlib():
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                      ctypes.c_ulong]
    x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_ulong]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                  ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_char_p,
                                  ctypes.c_int]
    return x


def open_display(x):
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("e2e_tools: cannot open the display")
    return display


def send_client_message(x, display, window, message_type, data):
    event = Event()
    event.client.type = CLIENT_MESSAGE
    event.client.window = window
    event.client.message_type = message_type
    event.client.format = 32
    for i, value in enumerate(data):
        event.client.data[i] = value
    sent = x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x.XFlush(display)
    return sent


def cmd_wm_close(window):
    """Asks a window to close the way a window manager does (WM_DELETE_WINDOW)."""
    x = xlib()
    display = open_display(x)
    sent = send_client_message(x, display, int(window), x.XInternAtom(display, b"WM_PROTOCOLS", 0),
                               [x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)])
    x.XCloseDisplay(display)
    if not sent:
        sys.exit("e2e_tools: the close request was not sent")


def cmd_keys_follow_pointer():
    """Gives the keyboard back to whatever window the pointer is in, as a bare X server has it
    before any program takes it (PointerRoot)."""
    x = xlib()
    display = open_display(x)
    pointer_root = 1
    x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x.XSetInputFocus(display, pointer_root, pointer_root, 0)
    x.XCloseDisplay(display)


def cmd_xdnd_drop(window, *paths):
    """Drops files on a window as a file manager does: XdndEnter, XdndPosition and XdndDrop from
    a source window of our own, then the files as the selection's text/uri-list when the target
    asks for it, until it answers XdndFinished. Prints what the target answered."""
    x = xlib()
    display = open_display(x)
    atom = lambda name: x.XInternAtom(display, name, 0)
    target = int(window)
    source = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
    selection, uri_list, copy = atom(b"XdndSelection"), atom(b"text/uri-list"), atom(b"XdndActionCopy")
    x.XSetSelectionOwner(display, selection, source, 0)
    uris = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in paths).encode()

    version = 5
    send_client_message(x, display, target, atom(b"XdndEnter"),
                        [source, version << 24, uri_list, 0, 0])
    send_client_message(x, display, target, atom(b"XdndPosition"),
                        [source, 0, (10 << 16) | 10, 0, copy])
    status, finished, dropped = atom(b"XdndStatus"), atom(b"XdndFinished"), False
    answers = []
    event = Event()
    deadline = time.time() + 5
    while time.time() < deadline:
        if not x.XPending(display):
            time.sleep(0.01)
            continue
        x.XNextEvent(display, ctypes.byref(event))
        if event.type == CLIENT_MESSAGE and event.client.message_type == status and not dropped:
            accepted = event.client.data[1] & 1
            answers.append("status accepted" if accepted else "status refused")
            if not accepted:
                break
            send_client_message(x, display, target, atom(b"XdndDrop"), [source, 0, 0])
            dropped = True
        elif event.type == SELECTION_REQUEST:
            request = event.request
            x.XChangeProperty(display, request.requestor, request.property, request.target, 8, 0,
                              uris, len(uris))
            reply = Event()
            reply.selection.type = SELECTION_NOTIFY
            reply.selection.requestor = request.requestor
            reply.selection.selection = request.selection
            reply.selection.target = request.target
            reply.selection.property = request.property
            reply.selection.time = request.time
            x.XSendEvent(display, request.requestor, 0, 0, ctypes.byref(reply))
            x.XFlush(display)
            answers.append("selection given")
        elif event.type == CLIENT_MESSAGE and event.client.message_type == finished:
            answers.append("finished" if event.client.data[1] & 1 else "finished, refused")
            break
    x.XCloseDisplay(display)
    if not answers or not answers[-1] == "finished":
        sys.exit("e2e_tools: the drop did not finish: %s" % (", ".join(answers) or "no answer"))
    print(", ".join(answers))


COMMANDS = {
    "title": cmd_title,
    "screen": cmd_screen,
    "menu-point": cmd_menu_point,
    "pulldown-point": cmd_pulldown_point,
    "host-point": cmd_host_point,
    "rect": cmd_rect,
    "vscroll-rect": cmd_vscroll_rect,
    "differ": cmd_differ,
    "pixel": cmd_pixel,
    "size": cmd_size,
    "spot": cmd_spot,
    "hex-pairs": cmd_hex_pairs,
    "wm-close": cmd_wm_close,
    "keys-follow-pointer": cmd_keys_follow_pointer,
    "xdnd-drop": cmd_xdnd_drop,
}

if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in COMMANDS:
        sys.exit("usage: e2e_tools.py %s ..." % "|".join(COMMANDS))
    COMMANDS[sys.argv[1]](*sys.argv[2:])
