#!/usr/bin/env python3
"""Runs the real program on the headless back end with scripts and checks the window-tree dumps:
what a user sees after keys, menus chosen by mouse and by keyboard, and the exit status.

    headless_scripts.py PAGREL_BINARY
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def read_ids(*headers):
    """The ids the headers define (NAME = number), by name."""
    ids = {}
    for header in headers:
        with open(os.path.join(ROOT, header)) as f:
            ids.update((name, int(value)) for name, value in
                       re.findall(r"\b([A-Za-z_]\w*)\s*=\s*(\d+)\s*[,;]", f.read()))
    return ids


# The menu's commands, the dialogs and their controls as the program names them; OK and Cancel
# as the platform's dialogs do.
ID = read_ids("resources/ids.h", "platform/dialog/dialog.h")


# As a Run's profile: a directory stands where the profile should be.
PROFILE_DIRECTORY = object()


class Run:
    """One start of the program: a drive C of our own, a profile, a script, the dumps. Used as
    a context manager, which lets its directory go however the case ends."""

    def __init__(self, binary, files, script, args=("-js",), file=None, profile=None,
                 more_env=None, cwd=None):
        """In the steps, the file argument and the values of more_env (more of the environment),
        {C} stands for drive C's host directory. The program starts in drive C's directory, or
        in its folder cwd."""
        self.dir = tempfile.mkdtemp(prefix="pagrel-script-")
        try:
            self.start(binary, files, script, args, file, profile, more_env, cwd)
        except BaseException:   # a start that fails lets its directory go too
            self.close()
            raise

    def start(self, binary, files, script, args, file, profile, more_env, cwd):
        self.profile = os.path.join(self.dir, "OS2.INI")
        if profile is PROFILE_DIRECTORY:
            os.mkdir(self.profile)
        elif profile is not None:
            with open(self.profile, "wb") as f:
                f.write(profile if isinstance(profile, bytes) else profile.encode())
        drive = os.path.join(self.dir, "c")
        os.mkdir(drive)
        for name, data in files.items():
            if data is None:
                os.mkdir(os.path.join(drive, name))
                continue
            with open(os.path.join(drive, name), "wb") as f:
                f.write(data if isinstance(data, bytes) else data.encode())
        self.dumps = []
        self.snapshots = []
        lines = []
        for step in script:
            if step == "dump":
                path = os.path.join(self.dir, "dump%d.json" % len(self.dumps))
                self.dumps.append(path)
                lines.append("dump " + path)
            elif step == "snapshot":
                path = os.path.join(self.dir, "snapshot%d.png" % len(self.snapshots))
                self.snapshots.append(path)
                lines.append("snapshot " + path)
            else:
                lines.append(step.replace("{C}", drive))
        script_path = os.path.join(self.dir, "script.txt")
        with open(script_path, "w") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, PAGREL_BACKEND="headless", PAGREL_SCRIPT=script_path,
                   PAGREL_DRIVES="C=" + drive, PAGREL_PROFILE=self.profile)
        for key, value in (more_env or {}).items():
            env[key] = value.replace("{C}", drive)
        argv = [binary] + list(args) + ([file.replace("{C}", drive)] if file else [])
        proc = subprocess.run(argv, env=env, cwd=os.path.join(drive, cwd) if cwd else drive,
                              capture_output=True, timeout=60)
        self.status = proc.returncode
        self.stderr = proc.stderr.decode(errors="replace")

    def dump(self, i):
        with open(self.dumps[i]) as f:
            return json.load(f)

    def profile_bytes(self):
        with open(self.profile, "rb") as f:
            return f.read()

    def snapshot(self, i):
        return Screen(self.snapshots[i])

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


class Screen:
    """A snapshot of the screen (8-bit RGB PNG); pixels in screen coordinates, y upward."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        pos, idat = 8, b""
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            if kind == b"IHDR":
                self.width, self.height = struct.unpack(">II", body[:8])
            elif kind == b"IDAT":
                idat += body
            pos += 12 + length
        raw, stride = zlib.decompress(idat), self.width * 3
        self.rows, prior = [], bytearray(stride)
        for y in range(self.height):
            kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a, b, c = line[i - 3] if i >= 3 else 0, prior[i], prior[i - 3] if i >= 3 else 0
                if kind == 1:
                    line[i] = (line[i] + a) & 255
                elif kind == 2:
                    line[i] = (line[i] + b) & 255
                elif kind == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            self.rows.append(bytes(line))
            prior = line

    def at(self, x, y):
        row = self.rows[self.height - 1 - y]
        return tuple(row[x * 3:x * 3 + 3])

    def colours(self, rect):
        """How often each colour occurs in a rectangle [x, y, w, h]."""
        x0, y0, w, h = rect
        counts = {}
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                c = self.at(x, y)
                counts[c] = counts.get(c, 0) + 1
        return counts


def windows(d, cls):
    return [w for w in d["windows"] if w["class"] == cls]


def client(d):
    return windows(d, "Pagrel")[0]


def frame(d):
    return [w for w in d["windows"] if w["class"] == "#frame" and w["parent"] == 1][0]


def menu_items(d):
    items = {}

    def walk(entries):
        for e in entries:
            items[e["id"]] = e
            walk(e.get("items", []))

    for w in windows(d, "#menu"):
        walk(w.get("menu", []))
    return items


def scrollbar(d, vertical):
    for w in windows(d, "#scrollbar"):
        if w["scrollbar"].get("vertical") == vertical:
            return w["scrollbar"]
    raise AssertionError("no scroll bar")


def rows(d):
    """The client's rows, top first: the text drawn on each baseline."""
    by_y = {}
    for run in client(d)["drawn"]:
        by_y.setdefault(run["y"], []).append(run)
    out = []
    for y in sorted(by_y, reverse=True):
        out.append("".join(r["text"] for r in sorted(by_y[y], key=lambda r: r["x"])))
    return out


def pitch(d):
    ys = sorted({r["y"] for r in client(d)["drawn"]}, reverse=True)
    return ys[0] - ys[1]


def visible_rows(d, pitch_from):
    return client(d)["rect"][3] // pitch(pitch_from)


def menu_title_point(d, text):
    """Screen point of a menu-bar title, from the runs the bar drew."""
    for w in windows(d, "#menu"):
        for run in w["drawn"]:
            if run["text"].replace("~", "") == text:
                x, y = w["rect"][0], w["rect"][1]
                return x + run["x"] + 5, y + run["y"] + 3
    raise AssertionError("no menu title " + text)


def expect(cond, what):
    if not cond:
        raise AssertionError(what)


LINES100 = "".join("line %d\n" % i for i in range(100))


def case_title_snapshot_and_thumb(binary):
    with Run(binary, {"notes.txt": LINES100}, ["dump", "key Ctrl+End", "dump"],
             file="notes.txt") as run:
        d0, d1 = run.dump(0), run.dump(1)
        expect(d0["windowList"][0].startswith("Pagrel - C:\\"), d0["windowList"])
        expect(d0["windowList"][0].endswith("NOTES.TXT"), d0["windowList"])
        expect(rows(d0)[0] == "line 0", rows(d0)[:2])
        v = visible_rows(d1, d0)
        top = 99 - v // 2
        expect(rows(d1)[0] == "line %d" % top, (rows(d1)[:1], top))
        bar = scrollbar(d1, True)
        expect(bar["max"] == 100 - v and bar["thumb"] == bar["max"], bar)
        expect(run.status == 0, run.status)


def case_keys(binary):
    wide = "W" * 200 + "\n"     # one row: lines are cut for length after 215 bytes
    with Run(binary, {"f.txt": wide + LINES100},
             ["key Down", "key Down", "dump", "key Shift+Up", "dump", "key End", "dump",
              "key Home", "dump", "key Ctrl+Home", "dump"], file="f.txt") as run:
        expect(rows(run.dump(0))[0] == "line 1", rows(run.dump(0))[0])
        expect(rows(run.dump(1))[0] == "line 0", "Shift+Up scrolls like Up")
        d2 = run.dump(2)
        expect(scrollbar(d2, True)["thumb"] == 1, "End scrolls sideways only")
        h = scrollbar(d2, False)
        expect(h["thumb"] == h["max"] and h["max"] > 0, h)
        expect(scrollbar(run.dump(3), False)["thumb"] == 0, "Home")
        expect(rows(run.dump(4))[0].startswith("WWW"), "Ctrl+Home")


def case_hex_ctrl_end(binary):
    with Run(binary, {"b.bin": "x" * 32}, ["key Alt+o", "key h", "key Ctrl+End", "dump"],
             file="b.bin") as run:
        r = rows(run.dump(0))
        expect(r[0].startswith("0000:0000"), r[:1])
        expect(r[2].startswith("0000:0020") and r[2].endswith("." * 16), r[:3])


def case_display_menus(binary):
    with Run(binary, {"f.txt": LINES100},
             ["key Alt+o", "key h", "dump", "key Alt+o", "key h", "dump", "key Alt+o", "key a",
              "dump", "key Alt+o", "key b", "dump", "key Alt+o", "key a", "dump"],
             file="f.txt") as run:
        def state(i):
            m = menu_items(run.dump(i))
            return (m[ID["IDM_ASCII"]]["checked"], m[ID["IDM_HEX"]]["checked"], m[ID["IDM_HEX"]]["enabled"],
                    m[ID["IDM_7BIT"]]["checked"], m[ID["IDM_7BIT"]]["enabled"])
        expect(state(0) == (False, True, True, False, False), ("hex", state(0)))
        expect(rows(run.dump(0))[0].startswith("0000:0000"), "hex rows")
        expect(state(1) == (False, False, True, False, False), ("hex twice", state(1)))
        expect(rows(run.dump(1))[0] == "line 0", "back to text")
        expect(state(2) == (True, False, True, False, True), ("ascii", state(2)))
        expect(state(3) == (True, False, False, True, True), ("7 bit disables hex", state(3)))
        expect(state(4) == (True, False, False, True, True), ("ascii keeps 7 bit", state(4)))


def case_top_row_conversions(binary):
    text = "".join(chr(ord("a") + i) * 9 + "\n" for i in range(6)) + LINES100
    with Run(binary, {"f.txt": text},
             ["key Alt+o", "key h", "key Down", "key Down", "dump", "key Alt+o", "key a", "dump"],
             file="f.txt") as run:
        expect(rows(run.dump(0))[0].startswith("0000:0020"), rows(run.dump(0))[0])
        expect(rows(run.dump(1))[0] == "e" * 9, ("hex row 2 gives line 4", rows(run.dump(1))[0]))
    with Run(binary, {"f.txt": "x" * 99 + "\n" + LINES100},
             ["key Down", "key Alt+o", "key h", "dump"], file="f.txt") as run:
        expect(rows(run.dump(0))[0].startswith("0000:0060"), ("offset 100 gives row 6",
                                                             rows(run.dump(0))[0]))


def case_no_file_options(binary):
    with Run(binary, {}, ["key Alt+o", "key l", "key Alt+o", "key b", "dump"]) as run:
        m = menu_items(run.dump(0))
        expect(m[ID["IDM_LINENUMBERS"]]["checked"] and m[ID["IDM_7BIT"]]["checked"], "checked")
        expect(not m[ID["IDM_HEX"]]["enabled"], "7 Bit disables Hex")
        expect(not m[ID["IDM_CLEAR"]]["enabled"] and not m[ID["IDM_FIND"]]["enabled"], "no file")
        expect(run.dump(0)["windowList"] == ["Pagrel (untitled)"], run.dump(0)["windowList"])


def case_menus_by_mouse(binary):
    with Run(binary, {"f.txt": LINES100}, ["dump"], file="f.txt") as run:
        d = run.dump(0)
        ox, oy = menu_title_point(d, "Options")
    with Run(binary, {"f.txt": LINES100}, ["click %d %d" % (ox, oy), "dump"], file="f.txt") as run:
        d = run.dump(0)
        pulldown = [w for w in d["windows"] if w["class"] == "#pulldown" and w["visible"]
                    and any(r["text"].replace("~", "").startswith("Hex") for r in w["drawn"])]
        expect(pulldown, "the Options pull-down is open")
        w = pulldown[0]
        run_hex = [r for r in w["drawn"] if r["text"].replace("~", "").startswith("Hex")][0]
        hx, hy = w["rect"][0] + run_hex["x"] + 5, w["rect"][1] + run_hex["y"] + 3
    with Run(binary, {"f.txt": LINES100},
             ["click %d %d" % (ox, oy), "click %d %d" % (hx, hy), "dump"], file="f.txt") as run:
        expect(menu_items(run.dump(0))[ID["IDM_HEX"]]["checked"], "Hex Display chosen by mouse")
        expect(rows(run.dump(0))[0].startswith("0000:0000"), "hex rows")


def case_minimise_and_exit(binary):
    with Run(binary, {"f.txt": LINES100}, ["key Alt+x", "key x", "dump"], file="f.txt") as run:
        expect(run.status == 0, ("Exit ends the program with status 0", run.status, run.stderr))
        expect(not os.path.exists(run.dumps[0]), "nothing runs after Exit")
    with Run(binary, {"f.txt": LINES100}, ["dump"], file="f.txt") as run:
        d = run.dump(0)
        f = frame(d)
        mm = [w for w in d["windows"] if w["class"] == "#minmax"][0]
        x, y, w, h = mm["rect"]
    with Run(binary, {"f.txt": LINES100}, ["click %d %d" % (x + w // 4, y + h // 2), "dump"],
             file="f.txt") as run:
        f = frame(run.dump(0))
        expect(not f["visible"], "minimised: the frame is hidden behind its icon")
        expect(run.status == 0, run.status)


def message_box(d):
    boxes = [w for w in d["windows"] if w["class"] == "#dialog" and w["visible"]]
    return boxes[0] if boxes else None


def control(d, parent, id_):
    return [w for w in d["windows"] if w["parent"] == parent["handle"] and w["id"] == id_][0]


def case_message_box_for_a_missing_file(binary):
    for close in ("key Enter", "key Esc", None):
        steps = ["dump"]
        if close:
            steps.append(close)
        else:
            # A click on OK, at the place the first dump shows it.
            with Run(binary, {}, ["dump"], file="missing.txt") as probe:
                box = message_box(probe.dump(0))
                ok = control(probe.dump(0), box, ID["kDialogOk"])
                x, y, w, h = ok["rect"]
                steps.append("click %d %d" % (x + w // 2, y + h // 2))
        steps += ["dump", "key Alt+o", "key l", "dump"]
        with Run(binary, {}, steps, file="missing.txt") as run:
            d0 = run.dump(0)
            box = message_box(d0)
            expect(box is not None, "the message box is up")
            text = control(d0, box, ID["IDC_MESSAGETEXT"])["text"]
            expect(text == "Cannot open C:\\MISSING.TXT", text)
            main = frame(d0)
            expect(not main["enabled"], "the main frame is disabled under the box")
            mx, my, mw, mh = main["rect"]
            bx, by, bw, bh = box["rect"]
            expect((bx, by) == (mx + mw // 2 - bw // 2, my + mh // 2 - bh // 2),
                   ("centred over the main frame", main["rect"], box["rect"]))
            d1 = run.dump(1)
            expect(message_box(d1) is None, (close, "closes the box"))
            expect(frame(d1)["enabled"], "the main frame is enabled again")
            expect(d1["windowList"] == ["Pagrel (untitled)"], d1["windowList"])
            expect(menu_items(run.dump(2))[ID["IDM_LINENUMBERS"]]["checked"], "the menus work again")
            expect(run.status == 0, run.status)


def case_close_from_the_system_menu(binary):
    with Run(binary, {"f.txt": LINES100}, ["key Alt+F4", "dump"], file="f.txt") as run:
        expect(run.status == 0, ("Close ends the program with status 0", run.status))
        expect(not os.path.exists(run.dumps[0]), "nothing runs after Close")


def case_open_dialog_types_a_name(binary):
    with Run(binary, {"b.txt": "bee\n", "a.txt": "ay\n"},
             ["key Alt+f", "key o", "dump", "type a.txt", "key Enter", "dump"]) as run:
        d0 = run.dump(0)
        box = message_box(d0)
        expect(box is not None and box["id"] == ID["IDD_OPEN"], "the Open File dialog is up")
        expect(control(d0, box, ID["IDC_OPENNAME"])["text"] == "*.*",
               control(d0, box, ID["IDC_OPENNAME"]))
        expect(control(d0, box, ID["IDC_OPENCURDIR"])["text"] == "C:\\",
               control(d0, box, ID["IDC_OPENCURDIR"]))
        d1 = run.dump(1)
        expect(message_box(d1) is None, "the dialog closed after the load")
        expect(d1["windowList"] == ["Pagrel - C:\\A.TXT"], d1["windowList"])
        expect(run.status == 0, run.status)


def case_find_next_and_no_more(binary):
    text = LINES100[:LINES100.index("line 50")] + "the needle here\n" + LINES100 + "a needle\n"
    with Run(binary, {"f.txt": text},
             ["key F7", "dump", "type needle", "key Enter", "dump", "key F8", "dump",
              "key F8", "dump", "key Enter", "key F9", "dump"], file="f.txt") as run:
        d0 = run.dump(0)
        box = message_box(d0)
        expect(box is not None and box["id"] == ID["IDD_FIND"], "F7 opens the Find dialog")
        expect(not menu_items(d0)[ID["IDM_NEXT"]]["enabled"], "Next is disabled before a Find")
        d1 = run.dump(1)
        expect(message_box(d1) is None, "OK closes the dialog")
        expect(menu_items(d1)[ID["IDM_NEXT"]]["enabled"] and menu_items(d1)[ID["IDM_REVERSE"]]["enabled"],
               "a successful Find enables Next and Reverse")
        v = visible_rows(d1, d1)
        expect(rows(d1)[v // 2] == "the needle here", ("the match's line is centred", rows(d1)[:v]))
        d2 = run.dump(2)
        expect("a needle" in rows(d2), ("F8 finds the next one", rows(d2)))
        d3 = run.dump(3)
        box = message_box(d3)
        expect(box is not None and control(d3, box, ID["IDC_MESSAGETEXT"])["text"] == "No more to find",
               "F8 on the last match")
        expect("a needle" in rows(d3), "the view stays on the last match")
        d4 = run.dump(4)
        expect(message_box(d4) is None, "Enter closes the box")
        expect(rows(d4)[v // 2] == "the needle here", ("F9 goes back", rows(d4)[:v]))


def frame_of_client(d, cls):
    handle = windows(d, cls)[0]["parent"]
    return [w for w in d["windows"] if w["handle"] == handle][0]


def case_banner_then_main_window(binary):
    with Run(binary, {}, ["dump", "wait 2100", "dump", "key F1", "dump", "key Esc", "dump"],
             args=()) as run:
        d0, d1 = run.dump(0), run.dump(1)
        banner, main = frame_of_client(d0, "Introducing Pagrel"), frame_of_client(d0, "Pagrel")
        expect(banner["visible"] and not main["visible"], "the banner stands in for the main frame")
        button = [w for w in d0["windows"] if w["class"] == "#button" and w["parent"] == banner["handle"]]
        expect(button and button[0]["text"] == "Pause", ("the button counts", button))
        banner, main = frame_of_client(d1, "Introducing Pagrel"), frame_of_client(d1, "Pagrel")
        expect(main["visible"] and not banner["visible"], "after the logo time the main frame shows")
        expect(main["rect"] == banner["rect"], ("at the banner's place", main["rect"], banner["rect"]))
        expect(d1["active"] == main["handle"], "and is active")
        help_frame = frame_of_client(run.dump(2), "Pagrel Help")
        expect(help_frame["visible"] and help_frame["text"] == "Pagrel Help", "F1 opens the help window")
        expect(not windows(run.dump(3), "Pagrel Help"), "Esc closes it")
        expect(run.status == 0, run.status)

DROP_FILES = {"notes.txt": "some notes\n", "\u00e4rger.txt": "umlaut\n", "back\\slash.txt": "b\n",
              "sub": None, "b.txt": "bee\n"}


def message_text(d):
    box = message_box(d)
    return control(d, box, ID["IDC_MESSAGETEXT"])["text"] if box else None


def case_a_dropped_file_opens_as_one_named_on_the_command_line(binary):
    # The same host path named on the command line and dropped: the same title, the same message.
    for name in ("notes.txt", "\u00e4rger.txt", "back\\slash.txt", "missing.txt", "sub", "sub/"):
        path = "{C}/" + name
        with (Run(binary, DROP_FILES, ["dump", "key Enter", "dump"], file=path) as named,
              Run(binary, DROP_FILES, ["drop " + path, "dump", "key Enter", "dump"]) as dropped):
            # Before the load the command line's title is not set yet; after it, both are.
            for i in (0, 1):
                a, b = named.dump(i), dropped.dump(i)
                expect(message_text(a) == message_text(b), (name, message_text(a), message_text(b)))
            a, b = named.dump(1), dropped.dump(1)
            expect(a["windowList"] == b["windowList"], (name, a["windowList"], b["windowList"]))
            expect(dropped.status == 0, dropped.status)
    with Run(binary, DROP_FILES, ["drop {C}/notes.txt", "dump"]) as run:
        expect(run.dump(0)["windowList"] == ["Pagrel - C:\\NOTES.TXT"], run.dump(0)["windowList"])
        expect(rows(run.dump(0))[0] == "some notes", rows(run.dump(0)))


def case_a_drop_replaces_the_file_and_waits_for_no_dialog(binary):
    steps = ["drop {C}/notes.txt", "drop {C}/b.txt", "dump",
             "key F1", "drop {C}/notes.txt", "dump",            # the help window is no dialog
             "key Alt+f", "key o", "drop {C}/b.txt", "dump", "key Esc", "dump",
             "drop {C}/missing.txt", "drop {C}/b.txt", "dump", "key Enter", "dump"]
    with Run(binary, DROP_FILES, steps) as run:
        expect(run.dump(0)["windowList"] == ["Pagrel - C:\\B.TXT"], run.dump(0)["windowList"])
        expect(rows(run.dump(0))[0] == "bee", rows(run.dump(0)))
        d1 = run.dump(1)
        expect(windows(d1, "Pagrel Help"), "the help window is up")
        expect(d1["windowList"] == ["Pagrel - C:\\NOTES.TXT"],
               ("a drop with help up", d1["windowList"]))
        d2 = run.dump(2)
        expect(message_box(d2) is not None and message_box(d2)["id"] == ID["IDD_OPEN"],
               "the Open File dialog is up")
        expect(d2["windowList"] == ["Pagrel - C:\\NOTES.TXT"],
               ("no load under the dialog", d2["windowList"]))
        d3 = run.dump(3)
        expect(message_box(d3) is None and d3["windowList"] == ["Pagrel - C:\\NOTES.TXT"],
               ("the drop is not kept for after the dialog", d3["windowList"]))
        d4 = run.dump(4)
        expect(message_text(d4) == "Cannot open C:\\MISSING.TXT", message_text(d4))
        d5 = run.dump(5)
        expect(message_box(d5) is None, "Enter closed the box")
        expect(d5["windowList"] == ["Pagrel (untitled)"],
               ("no load under the message box", d5["windowList"]))
        expect(rows(d5)[0] == "some notes", ("the failed load leaves the file on show", rows(d5)))
        expect(run.status == 0, run.status)


def options_record(tab=8, numbers=0, mode=1, face=0, size=2):
    """The stored settings record, 50 bytes, as the profile's hex text."""
    record = bytes([tab, numbers, mode, 0, face, 0, size, 0, 0, 0]) + bytes(40)
    return record.hex()


def case_line_numbers_mark_from_the_stored_record(binary):
    profile = "[Pagrel]\nOptions=hex:%s\n" % options_record(numbers=1)
    with Run(binary, {"f.txt": LINES100}, ["dump", "key Alt+o", "key l", "dump"], file="f.txt",
             profile=profile) as run:
        d0, d1 = run.dump(0), run.dump(1)
        expect(menu_items(d0)[ID["IDM_LINENUMBERS"]]["checked"], "checked from the stored record")
        expect(rows(d0)[0].split() == ["1", "line", "0"], ("numbered rows", rows(d0)[:2]))
        expect(not menu_items(d1)[ID["IDM_LINENUMBERS"]]["checked"], "the first command unchecks")
        expect(rows(d1)[0] == "line 0", ("no numbers after it", rows(d1)[:2]))
    with Run(binary, {}, ["dump"], profile=profile) as run:
        expect(menu_items(run.dump(0))[ID["IDM_LINENUMBERS"]]["checked"], "checked without a file")


def case_hand_edited_profile_keeps_its_settings(binary):
    # An editor's byte-order mark, blanks around '=' and after the header, DOS line ends, and
    # lines the program has no use for.
    profile = ("\ufeff; my settings\r\n[PM_ControlPanel]\r\nLogoDisplayTime = 0\r\n"
               "[Pagrel]   \r\nColour = blue\r\nOptions = hex:%s \r\nnot a setting\r\n"
               % options_record(tab=4, numbers=1))
    with Run(binary, {"f.txt": "a\tb\n"}, ["dump"], file="f.txt", profile=profile, args=()) as run:
        d = run.dump(0)
        expect(not windows(d, "Introducing Pagrel") or
               not frame_of_client(d, "Introducing Pagrel")["visible"], "no banner: logo time 0")
        expect(menu_items(d)[ID["IDM_LINENUMBERS"]]["checked"], "the stored line numbers")
        expect(rows(d)[0].split() == ["1", "a", "b"], ("numbered rows", rows(d)[:1]))
        expect(run.profile_bytes() == profile.encode(), ("the file is left as it was",
                                                          run.profile_bytes()))
        expect(run.status == 0, (run.status, run.stderr))

def case_error_box_at_start_up_over_the_banner(binary):
    for close in ("key Enter", "key Esc"):
        with Run(binary, {}, ["wait 100", "dump", "snapshot", "wait 2100", "dump", close, "dump"],
                 args=(), file="nope.txt") as run:
            d0 = run.dump(0)
            box = message_box(d0)
            expect(box is not None and control(d0, box, ID["IDC_MESSAGETEXT"])["text"] == "Cannot open C:\\NOPE.TXT",
                   "the box is up while the banner counts")
            banner = frame_of_client(d0, "Introducing Pagrel")
            expect(banner["visible"], "the banner shows")
            order = [w["handle"] for w in d0["windows"]]
            expect(order.index(box["handle"]) > order.index(banner["handle"]), "the box is above the banner")
            bx, by, bw, bh = box["rect"]
            r, g, b = run.snapshot(0).at(bx + 8, by + bh // 2)
            expect(r == g == b and 128 <= r < 255, ("the box's grey face is on the screen", (r, g, b)))
            d1 = run.dump(1)
            box = message_box(d1)
            expect(box is not None, "the box waits after the banner has gone")
            expect(not frame_of_client(d1, "Introducing Pagrel")["visible"], "the banner has gone")
            main = frame_of_client(d1, "Pagrel")
            expect(main["visible"] and not main["enabled"], "the main frame shows, disabled")
            expect(d1["active"] == box["handle"], ("the box is active", d1["active"], box["handle"]))
            expect(d1["focus"] == control(d1, box, ID["kDialogOk"])["handle"], "its OK button has the keys")
            d2 = run.dump(2)
            expect(message_box(d2) is None, (close, "closes the box"))
            main = frame_of_client(d2, "Pagrel")
            expect(main["enabled"] and d2["active"] == main["handle"], "the main frame is active")
            expect(d2["windowList"] == ["Pagrel (untitled)"], d2["windowList"])
            expect(run.status == 0, run.status)


def menu_window(d, kind):
    return [w for w in d["windows"] if w["class"] == "#menu" and w.get("menuKind") == kind][0]


def middle(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def case_esc_from_a_pull_down_opened_by_the_mouse(binary):
    with Run(binary, {"f.txt": LINES100}, ["dump", "snapshot"], file="f.txt") as probe:
        d = probe.dump(0)
        sx, sy = middle(menu_window(d, "system")["rect"])
        fx, fy = menu_title_point(d, "File")
        title_box = [fx - 3, fy - 1, 8, 4]
        idle_title = probe.snapshot(0).colours(title_box)
    # The menu bar keeps File visibly selected: its title takes the selection colour.
    with Run(binary, {"f.txt": LINES100}, ["click %d %d" % (fx, fy), "key Esc", "dump", "snapshot"],
             file="f.txt") as run:
        bar = menu_window(run.dump(0), "bar")
        expect(bar.get("menuOpen") is False and bar.get("menuSelected") == 0, ("File stays selected", bar))
        title = run.snapshot(0).colours(title_box)
        selection = max(title, key=title.get)
        expect(selection not in idle_title, ("File is drawn selected", selection, idle_title))
    # The system menu does the same, until Esc ends menu mode and the keys go to the view again.
    with Run(binary, {"f.txt": LINES100},
             ["click %d %d" % (sx, sy), "key Esc", "dump", "snapshot", "key Esc", "dump", "snapshot",
              "key Down", "dump"], file="f.txt") as run:
        d0, d1 = run.dump(0), run.dump(1)
        sys_menu = menu_window(d0, "system")
        expect(sys_menu.get("menuOpen") is False and sys_menu.get("menuSelected") == 0,
               ("the system menu keeps the keys", sys_menu))
        expect(not windows(d0, "#pulldown"), "its pull-down is closed")
        button = sys_menu["rect"]
        expect(run.snapshot(0).colours(button).get(selection, 0) > 0,
               "the system-menu button is drawn selected, as File is")
        expect("menuSelected" not in menu_window(d1, "system"), "a second Esc ends menu mode")
        expect(run.snapshot(1).colours(button).get(selection, 0) == 0, "and the button is plain again")
        expect(rows(run.dump(2))[0] == "line 1", ("Down scrolls the view", rows(run.dump(2))[:1]))


def entry_text(d, dialog_id, control_id):
    box = [w for w in d["windows"] if w["class"] == "#dialog" and w["visible"] and w["id"] == dialog_id]
    expect(box, ("dialog %d is up" % dialog_id))
    return control(d, box[0], control_id)["text"]


def case_retyping_after_an_error_replaces_the_text(binary):
    # Find: the box after a search that finds nothing, then Tab away and back.
    with Run(binary, {"f.txt": LINES100},
             ["key F7", "type nomatch", "key Enter", "dump", "key Enter", "type abc", "dump",
              "key Tab", "key Shift+Tab", "type z", "dump"], file="f.txt") as run:
        d0 = run.dump(0)
        box = [w for w in d0["windows"] if w["class"] == "#dialog" and w["visible"] and w["id"] != ID["IDD_FIND"]]
        expect(box and control(d0, box[0], ID["IDC_MESSAGETEXT"])["text"] == "Cannot find nomatch", "Cannot find")
        expect(entry_text(run.dump(1), ID["IDD_FIND"], ID["IDC_FINDTEXT"]) == "abc",
               ("typing replaces the text",
                entry_text(run.dump(1), ID["IDD_FIND"], ID["IDC_FINDTEXT"])))
        expect(entry_text(run.dump(2), ID["IDD_FIND"], ID["IDC_FINDTEXT"]) == "z",
               ("and again after Tab",
                entry_text(run.dump(2), ID["IDD_FIND"], ID["IDC_FINDTEXT"])))
    # Open: the name typed and opened by Enter, and by a click on the Open button.
    with Run(binary, {}, ["key Alt+f", "key o", "dump"]) as probe:
        d = probe.dump(0)
        dialog = [w for w in d["windows"] if w["class"] == "#dialog" and w["visible"]][0]
        open_button = middle(control(d, dialog, ID["kDialogOk"])["rect"])
    for opening in ("key Enter", "click %d %d" % open_button):
        with Run(binary, {}, ["key Alt+f", "key o", "type nope.txt", opening, "dump", "key Enter",
                              "type abc", "dump"]) as run:
            d0 = run.dump(0)
            box = [w for w in d0["windows"] if w["class"] == "#dialog" and w["visible"] and w["id"] != ID["IDD_OPEN"]]
            expect(box and control(d0, box[0], ID["IDC_MESSAGETEXT"])["text"] == "Cannot open C:\\NOPE.TXT", (opening, "Cannot open"))
            expect(entry_text(run.dump(1), ID["IDD_OPEN"], ID["IDC_OPENNAME"]) == "abc",
                   (opening, entry_text(run.dump(1), ID["IDD_OPEN"], ID["IDC_OPENNAME"])))

def case_find_shows_a_tilde_as_typed(binary):
    with Run(binary, {"f.txt": LINES100}, ["key F7", "type a~b", "key Enter", "dump"],
             file="f.txt") as run:
        d0 = run.dump(0)
        boxes = [w for w in d0["windows"] if w["class"] == "#dialog" and w["visible"]
                 and w["id"] in (ID["IDD_MESSAGESHORT"], ID["IDD_MESSAGELONG"])]
        expect(boxes, "a phrase that is not there brings a message box over the Find dialog")
        text = control(d0, boxes[0], ID["IDC_MESSAGETEXT"])
        expect(text["text"] == "Cannot find a~b", text["text"])
        drawn = "".join(r["text"] for r in text["drawn"])
        expect(drawn == "Cannot find a~b", ("the box shows the ~ it was given", text["drawn"]))


def case_a_host_path_no_drive_holds(binary):
    # The drive map holds only the run's own directory: "/etc/hostname" lies outside it.
    with Run(binary, {}, ["dump", "key Enter", "dump"], file="/etc/hostname") as run:
        d0 = run.dump(0)
        box = message_box(d0)
        expect(box is not None, "a message says the path cannot be opened")
        text = control(d0, box, ID["IDC_MESSAGETEXT"])["text"]
        expect(text == "Cannot open /etc/hostname", text)
        d1 = run.dump(1)
        expect(message_box(d1) is None, "Enter closes the box")
        expect(d1["windowList"] == ["Pagrel (untitled)"], d1["windowList"])
        expect(run.status == 0, run.status)
    # "/js" is a host path as well, never the option: the banner shows.
    with Run(binary, {}, ["dump"], args=(), file="/js") as run:
        d0 = run.dump(0)
        banner = frame_of_client(d0, "Introducing Pagrel")
        expect(banner["visible"], "the banner is up")
        texts = [control(d0, b, ID["IDC_MESSAGETEXT"])["text"] for b in d0["windows"]
                 if b["class"] == "#dialog" and b["visible"]]
        expect(texts == ["Cannot open /js"], texts)


TWINS = {"LOWER.TXT": "upper\n", "lower.txt": "lower\n", "\u4e2d\u6587.txt": "zh\n",
         "\u65e5\u672c.txt": "ja\n", "\u00bf\u00bf.txt": "real\n", "back\\slash.txt": "backslash\n"}


def case_names_that_stand_for_two_files_by_argument(binary):
    cases = [("lower.txt", "lower", "LOWER~1.TXT"), ("LOWER.TXT", "upper", "LOWER.TXT"),
             ("\u65e5\u672c.txt", "ja", "\u00bf\u00bf~2.TXT"),
             ("\u4e2d\u6587.txt", "zh", "\u00bf\u00bf~1.TXT"),
             ("\u00bf\u00bf.txt", "real", "\u00bf\u00bf.TXT"),
             ("back\\slash.txt", "backslash", "BACK\u00bfSLASH.TXT")]
    for arg, row, name in cases:
        with Run(binary, TWINS, ["dump"], file=arg) as run:
            d0 = run.dump(0)
            expect(message_box(d0) is None, (arg, "opens without a message"))
            expect(rows(d0)[0] == row, (arg, rows(d0)[:1]))
            expect(d0["windowList"] == ["Pagrel - C:\\" + name], (arg, d0["windowList"]))


def case_names_that_stand_for_two_files_in_the_open_dialog(binary):
    steps = ["key Alt+f", "key o", "dump"]
    for name in ("lower~1.txt", "\u00bf\u00bf~2.txt", "LOWER.TXT", "\u00bf\u00bf.txt"):
        steps += ["type " + name, "key Enter", "dump", "key Alt+f", "key o"]
    with Run(binary, TWINS, steps + ["key Esc"]) as run:
        d0 = run.dump(0)
        files = [w for w in d0["windows"] if w["class"] == "#listbox" and w["id"] == ID["IDC_OPENFILES"]][0]
        listed = sorted(r["text"] for r in files["drawn"])
        expect(listed == sorted(["LOWER.TXT", "lower~1.txt", "\u00bf\u00bf.txt", "\u00bf\u00bf~1.txt",
                                 "\u00bf\u00bf~2.txt", "back\u00bfslash.txt"]), listed)
        for i, row in enumerate(["lower", "ja", "upper", "real"]):
            d = run.dump(i + 1)
            expect(rows(d)[0] == row, (i, rows(d)[:1], d["windowList"]))
        expect(run.status == 0, run.status)


def case_clicks_on_controls_by_their_id(binary):
    # The Find dialog driven by its controls' ids: Backward, then OK; reopened, it remembers.
    with Run(binary, {"f.txt": "the needle\n" + LINES100},
             ["key F7", "type needle", "click-id #dialog %d" % ID["IDC_BACKWARD"],
              "click-id #dialog %d" % ID["kDialogOk"], "dump", "key F7", "dump",
              "click-id #dialog 999", "click-id #dialog %d" % ID["kDialogCancel"], "dump"],
             file="f.txt") as run:
        d0 = run.dump(0)
        expect(message_box(d0) is None, "OK, clicked by its id, closed the dialog")
        expect(menu_items(d0)[ID["IDM_NEXT"]]["enabled"], "the search back from the view found it")
        d1 = run.dump(1)
        box = message_box(d1)
        expect(box is not None and box["id"] == ID["IDD_FIND"],
               "F7 opens the Find dialog again")
        expect(control(d1, box, ID["IDC_BACKWARD"])["checked"] and
               not control(d1, box, ID["IDC_FORWARD"])["checked"],
               "Backward, clicked by its id, is remembered")
        expect(message_box(run.dump(2)) is None, "Cancel, clicked by its id, closes it")
        expect("no window \"#dialog\" shows a control 999" in run.stderr, run.stderr)


def case_hex_rows_listed_once_after_scrolling(binary):
    # Each row of the hex view, read from the dump's runs in the order they are listed, gives
    # the row once, after scrolling by a page and by a row either way.
    data = bytes(0x41 + (i * 7 + i // 26) % 26 for i in range(4096))
    with Run(binary, {"b.bin": data},
             ["key Alt+o", "key h", "key PgDn", "dump", "key PgDn", "key Down", "dump",
              "key Up", "dump", "key PgUp", "dump"], file="b.bin") as run:
        def expected(offset):
            part = data[offset:offset + 16]
            field = "%04X:%04X" % (offset >> 16, offset & 0xFFFF)
            return field + part.hex().upper() + part.decode()
        for i in range(4):
            listed, last = [], None
            for r in client(run.dump(i))["drawn"]:
                if last is None or r["y"] < last["y"]:
                    listed.append(r["text"])
                else:
                    expect(r["y"] == last["y"] and r["x"] > last["x"], (i, "out of order", r, last))
                    listed[-1] += r["text"]
                last = r
            first = int(listed[0][:4] + listed[0][5:9], 16)
            expect(first > 0, (i, "scrolled", listed[0]))
            want = [expected(first + 16 * k) for k in range(len(listed))]
            expect(listed == want, (i, listed, want))




def case_files_that_say_they_are_empty(binary):
    # /proc says its files are empty: they show what they hold, and File Statistics the size
    # the system gives.
    with Run(binary, {}, ["dump", "key Alt+f", "key f", "dump", "key Enter"],
             file="/proc/self/status", more_env={"PAGREL_DRIVES": "C={C};P=/proc"}) as run:
        d0 = run.dump(0)
        expect(message_box(d0) is None, "opens without a message")
        expect(rows(d0)[0].startswith("Name:"), rows(d0)[:1])
        d1 = run.dump(1)
        box = message_box(d1)
        expect(box is not None and box["id"] == ID["IDD_FILEINFO"], "File Statistics shows")
        expect(control(d1, box, ID["IDC_FILESIZE"])["text"] == "0",
               control(d1, box, ID["IDC_FILESIZE"])["text"])


def case_a_save_that_cannot_write_says_so(binary):
    # The profile's name stands for a directory: the first start tells stderr alone; Save, OK
    # brings the message box naming the profile and the reason, over the Save dialog, and stderr
    # gets one line more.
    steps = ["dump", "key Alt+o", "key Up", "key Enter", "dump", "key Enter", "dump", "key Enter",
             "dump"]
    with Run(binary, {}, steps, profile=PROFILE_DIRECTORY) as run:
        said = "pagrel: Cannot save settings in %s (not a file)\n" % run.profile
        expect(message_box(run.dump(0)) is None, "no box at start-up")
        d1 = run.dump(1)
        save = message_box(d1)
        expect(save is not None and save["id"] == ID["IDD_SAVESETTINGS"], "Save... opens the Save dialog")
        d2 = run.dump(2)
        boxes = [w for w in d2["windows"] if w["class"] == "#dialog" and w["visible"]]
        texts = [control(d2, b, ID["IDC_MESSAGETEXT"])["text"] for b in boxes
                 if b["id"] in (ID["IDD_MESSAGESHORT"], ID["IDD_MESSAGELONG"])]
        expect(texts == ["Cannot save settings in %s (not a file)" % run.profile],
               ("the message box names the profile and the reason", texts))
        expect(message_box(run.dump(3)) is None, "OK closes the box and the Save dialog")
        expect(run.stderr == said * 2, ("one line at start, one at Save", run.stderr))
        expect(os.path.isdir(run.profile) and os.listdir(run.profile) == [],
               "nothing is written")
        expect(run.status == 0, (run.status, run.stderr))


def case_help_and_version_need_no_display(binary):
    # Answered on stdout with status 0, with no display and no back end; only as the first
    # argument: behind another, --help is an option like any other, and is ignored.
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "PAGREL_BACKEND")}
    for arg, begins in (("--help", "Usage: pagrel [-js] [FILE]\n"), ("--version", "pagrel ")):
        proc = subprocess.run([binary, arg, "ignored"], env=env, capture_output=True, timeout=20)
        out = proc.stdout.decode()
        expect(proc.returncode == 0 and out.startswith(begins), (arg, proc.returncode, out))
        expect(proc.stderr == b"", (arg, proc.stderr))
    version = subprocess.run([binary, "--version"], env=env, capture_output=True).stdout.decode()
    expect(re.fullmatch(r"pagrel \d+\.\d+\.\d+\n", version), version)
    with Run(binary, {}, ["dump"], args=("-js", "--help")) as run:
        expect(run.dump(0)["windowList"] == ["Pagrel (untitled)"], run.dump(0)["windowList"])
        expect(run.status == 0, run.status)
    # No display at all: one line, prefixed, and status 2.
    proc = subprocess.run([binary], env=env, capture_output=True, timeout=20)
    lines = proc.stderr.decode().splitlines()
    expect(proc.returncode == 2 and len(lines) == 1 and lines[0].startswith("pagrel: "),
           (proc.returncode, lines))


# ---- host names on the command line, from the shell's side ------------------------------------

def title_and_message(run):
    """What the first dump shows: the window-list title, the message box's text or None, and
    the first row of the view."""
    d0 = run.dump(0)
    box = message_box(d0)
    text = control(d0, box, ID["IDC_MESSAGETEXT"])["text"] if box else None
    return d0["windowList"], text, (rows(d0)[:1] or [None])[0]


def case_a_host_name_like_a_drive_prefix(binary):
    files = {"cx": None, "cx/C:x.txt": "colon\n", "cx/x.txt": "plain\n", "cx/c:y.txt": "lower\n"}
    cases = [("./C:x.txt", ["Pagrel - C:\\cx\\C:X.TXT"], None, "colon"),
             ("C:x.txt", ["Pagrel - C:\\cx\\C:X.TXT"], None, "colon"),
             ("./c:y.txt", ["Pagrel - C:\\cx\\C:Y.TXT"], None, "lower"),
             ("./C:z.txt", ["Pagrel"], "Cannot open C:\\cx\\C:Z.TXT", None),
             # No host file of that name: a drive path, as the program has always read it.
             ("C:\\cx\\x.txt", ["Pagrel - C:\\cx\\X.TXT"], None, "plain"),
             ("c:x.txt", ["Pagrel - C:\\cx\\X.TXT"], None, "plain")]
    for arg, title, message, row in cases:
        with Run(binary, files, ["dump"], file=arg, cwd="cx") as run:
            seen = title_and_message(run)
            expect(seen[0] == title and seen[1] == message, (arg, seen))
            if row:
                expect(seen[2] == row, (arg, seen))



def case_a_host_name_that_begins_with_a_dash(binary):
    files = {"cx": None, "cx/-dash.txt": "dash\n", "cx/--.txt": "dashes\n", "cx/-js": "js\n"}
    cases = [("./-dash.txt", "Pagrel - C:\\cx\\-DASH.TXT", "dash"),
             ("../cx/-dash.txt", "Pagrel - C:\\cx\\-DASH.TXT", "dash"),
             ("./--.txt", "Pagrel - C:\\cx\\--.TXT", "dashes"),
             ("./-js", "Pagrel - C:\\cx\\-JS", "js"),
             # Only what begins with '-' itself is an option, whatever files the folder holds.
             ("-js", "Pagrel (untitled)", None)]
    for arg, title, row in cases:
        with Run(binary, files, ["dump"], file=arg, cwd="cx") as run:
            seen = title_and_message(run)
            expect(seen == ([title], None, row), (arg, seen))



LONG_NAMES = {"cx": None, "cx/" + "a" * 146 + ".txt": "150\n", "cx/" + "b" * 140 + ".txt": "144\n",
              "cx/" + "e" * 251 + ".txt": "255\n"}


def case_names_too_long_for_a_path(binary):
    # From the shell: a long name opens by the short name its folder shows it by.
    for arg, row, shown in [("e" * 251 + ".txt", "255", "E" * 131 + "~1.TXT"),
                            ("./" + "a" * 146 + ".txt", "150", "A" * 131 + "~1.TXT")]:
        with Run(binary, LONG_NAMES, ["dump"], file=arg, cwd="cx") as run:
            message, first = title_and_message(run)[1:]
            expect(message is None and first == row, (arg[:8], message, first))
            title = frame_of_client(run.dump(0), "Pagrel")["text"]   # cut before the end
            expect(title.startswith("Pagrel - ") and title.endswith(shown[-40:]), title)
    # A path too long for the program is refused as it was given, not cut into another name.
    arg = "./" + "z" * 200 + ".txt"
    with Run(binary, LONG_NAMES, ["dump"], file=arg, cwd="cx") as run:
        expect(title_and_message(run)[1] == "Cannot open " + arg, title_and_message(run)[1])
    # In the Open dialog: every listed name fits, and opens its own file from the list or typed.
    with Run(binary, LONG_NAMES, ["key Alt+f", "key o", "dump", "key Esc"], cwd="cx") as probe:
        files = [w for w in probe.dump(0)["windows"] if w["class"] == "#listbox" and w["id"] == ID["IDC_OPENFILES"]][0]
        x, y = files["rect"][:2]
        # The rows show what fits of each name; the items are the names themselves.
        runs = {r["text"][0]: r for r in files["drawn"]}
        listed = sorted(files["items"])
    expect(listed == [c * 131 + "~1.txt" for c in "abe"], listed)   # beside "C:\\cx\\"
    b = runs["b"]
    steps = ["key Alt+f", "key o", "dblclick %d %d" % (x + b["x"] + 10, y + b["y"] + 6), "dump",
             "key Alt+f", "key o", "type " + listed[0], "key Enter", "dump"]
    with Run(binary, LONG_NAMES, steps, cwd="cx") as run:
        for i, row in enumerate(["144", "150"]):
            d = run.dump(i)
            expect(message_box(d) is None and rows(d)[:1] == [row], (i, rows(d)[:1], d["windowList"]))


def case_a_start_from_the_font_list_draws_as_the_start_that_measured_it(binary):
    # The first start measures the fonts and keeps the list; the next ones realise the fonts
    # from the list and read a strike only to draw with it. The screens must be the same, with
    # the banner (its bold title fonts) and without.
    cache = tempfile.mkdtemp(prefix="pagrel-fontlist-")
    try:
        for args in [(), ("-js",)]:
            shutil.rmtree(os.path.join(cache, "pagrel"), ignore_errors=True)
            screens = []
            for _ in range(2):
                run = Run(binary, {"f.txt": LINES100}, ["snapshot"], args=args, file="f.txt",
                          more_env={"XDG_CACHE_HOME": cache})
                try:
                    expect(os.path.exists(os.path.join(cache, "pagrel", "fonts")),
                           "the list is kept")
                    screens.append(run.snapshot(0).rows)
                finally:
                    run.close()
            expect(screens[0] == screens[1], "the same screen from the list, arguments %s" % (args,))
    finally:
        shutil.rmtree(cache, ignore_errors=True)


def case_open_dialog_lists_a_large_folder(binary):
    # Every file and directory of a folder of thousands, in both cases, by its own name and in
    # the dialog's order: without regard to case, names the same but for case in byte order.
    names = ["%s%04d%s" % (("Report", "report", "_note", "zz")[i % 4], i, ("", ".txt")[i % 3 == 0])
             for i in range(3000)]
    files = {name: "x" for name in names}
    files.update({".profile": "x", "Sub": None, "lower": None, ".cache": None})
    run = Run(binary, files, ["key Alt+f", "key o", "dump", "key Esc"])
    try:
        d = run.dump(0)
        lists = {w["id"]: w["items"] for w in d["windows"] if w["class"] == "#listbox"}
        order = lambda items: sorted(items, key=lambda n: (n.lower(), n))
        expect(lists[102] == order(names + [".profile"]), lists[102][:5])
        expect(lists[101] == order([".cache", "lower", "Sub"]), lists[101])
        expect(run.status == 0, run.status)
    finally:
        run.close()



def case_the_first_frame_reported_is_the_one_with_the_files_text(binary):
    # Asked for, the report comes once the file's text shows: not for an empty main window, an
    # empty file or a banner that is still up, and only once however often the text is drawn.
    report = re.compile(r"pagrel: first frame: \d+\.\d\d ms\n")
    asked = {"PAGREL_REPORT_FIRST_FRAME": "1"}
    files = {"notes.txt": LINES100, "empty.txt": ""}
    cases = [  # (args, file, steps, environment, reported)
        (("-js",), "notes.txt", ["key PgDn", "key Ctrl+End", "dump"], asked, True),
        (("-js",), "notes.txt", ["dump"], {}, False),
        (("-js",), None, ["dump"], asked, False),
        (("-js",), "empty.txt", ["dump"], asked, False),
        ((), "notes.txt", ["dump"], asked, False),
        ((), "notes.txt", ["dump", "wait 2100", "dump"], asked, True),
    ]
    for args, file, steps, env, reported in cases:
        run = Run(binary, files, steps, args=args, file=file, more_env=env)
        try:
            what = (args, file, steps, env, run.stderr)
            expect(run.status == 0, what)
            expect(bool(report.fullmatch(run.stderr)) if reported else run.stderr == "", what)
        finally:
            run.close()


CASES = [case_message_box_for_a_missing_file, case_close_from_the_system_menu, case_title_snapshot_and_thumb, case_keys, case_hex_ctrl_end, case_display_menus,
         case_a_dropped_file_opens_as_one_named_on_the_command_line,
         case_a_drop_replaces_the_file_and_waits_for_no_dialog,
         case_top_row_conversions, case_no_file_options, case_menus_by_mouse,
         case_minimise_and_exit, case_open_dialog_types_a_name, case_find_next_and_no_more, case_banner_then_main_window,
         case_line_numbers_mark_from_the_stored_record,
         case_hand_edited_profile_keeps_its_settings,
         case_error_box_at_start_up_over_the_banner,
         case_esc_from_a_pull_down_opened_by_the_mouse,
         case_retyping_after_an_error_replaces_the_text,
         case_find_shows_a_tilde_as_typed,
         case_a_host_path_no_drive_holds,
         case_names_that_stand_for_two_files_by_argument,
         case_names_that_stand_for_two_files_in_the_open_dialog,
         case_clicks_on_controls_by_their_id,
         case_files_that_say_they_are_empty,
         case_hex_rows_listed_once_after_scrolling,
         case_a_save_that_cannot_write_says_so,
         case_help_and_version_need_no_display,
         case_a_host_name_like_a_drive_prefix,
         case_a_host_name_that_begins_with_a_dash,
         case_names_too_long_for_a_path,
         case_a_start_from_the_font_list_draws_as_the_start_that_measured_it,
         case_open_dialog_lists_a_large_folder,
         case_the_first_frame_reported_is_the_one_with_the_files_text,
]


def main():
    binary = sys.argv[1]
    passed = failed = 0
    for case in CASES:
        try:
            case(binary)
            passed += 1
            print("ok  ", case.__name__)
        except Exception as e:   # report every case, then fail
            failed += 1
            print("FAIL", case.__name__, "-", e)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
