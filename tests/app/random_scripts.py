#!/usr/bin/env python3
"""Random use of the real program on the headless back end: seeded random files and random
scripts of keys, typed text, clicks and waits. Every run must end by itself with exit status 0,
without a sanitizer report on stderr and within 60 seconds.

    random_scripts.py PAGREL_BINARY                  the fixed seeds 1-64, 4 at a time (what
                                                     ctest runs, some 10 s)
    random_scripts.py PAGREL_BINARY --seeds N --first S --jobs J [--minutes M] [--keep DIR]
                                                     N seeds from S, J at a time, stopping
                                                     after M minutes; failing cases are kept
                                                     in DIR (script.txt, the drive, stderr)
    random_scripts.py PAGREL_BINARY --replay DIR     runs a kept case again
    random_scripts.py PAGREL_BINARY --minimise DIR   cuts a kept case's script down to the
                                                     fewest steps that still fail the same way

A case is made from its seed alone (files, arguments, script), so a failing seed is found again
with --seeds 1 --first SEED. Click points come from random places on the screen and from the
rectangles of menus, dialogs and their controls seen in dumps of one preliminary run.
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import stat
import subprocess
import sys
import tempfile
import time

FIXED_SEEDS = list(range(1, 65))
TIMEOUT = 60

SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer",
                   "runtime error:", "ThreadSanitizer")


# ---- files ------------------------------------------------------------------------------------

def text_lines(size, rng):
    out = bytearray()
    n = 0
    while len(out) < size:
        out += b"line %d %s\r\n" % (n, b"abc def" * rng.randint(0, 12))
        n += 1
    return bytes(out[:size])


def make_files(drive, rng):
    """A drive with the awkward files a viewer meets; returns the names made at the top."""
    files = {
        "empty.txt": b"",
        "noise.bin": bytes(rng.getrandbits(8) for _ in range(rng.randint(1, 6000))),
        "f65535.txt": text_lines(65535, rng),
        "f65536.txt": text_lines(65536, rng),
        "f100000.txt": text_lines(100000, rng),
        "lf16385.txt": b"\n" * 16385,
        "lf65535.txt": b"\n" * 65535,
        "lf65536.txt": b"\n" * 65536,
        "crlf.txt": b"\r\n" * 40000,
        "cr65536.txt": b"\r" * 65536,
        "hugeline.txt": b"x" * rng.choice([215, 216, 4096, 65536, 200000]),
        "cr.txt": b"\r".join(b"cr line %d" % i for i in range(300)),
        "ctrlz.txt": b"before\r\n" * 20 + b"\x1a" + b"after\r\n" * 20,
        "box.txt": bytes(range(0xB0, 0xE0)) * 40 + b"\n" + bytes(range(256)),
        "tabs.txt": b"\ta\tbb\tccc\t\t\tdddd\n" * 50 + b"\t" * 300 + b"\n",
        "nul.txt": b"a\x00b\x00\x00c\n" * 100,
        "star*.txt": b"a star\n",
        "what?.txt": b"a question\n",
        "with space.txt": b"spaced\n" * 10,
        "r\u00e9sum\u00e9.txt".encode(): b"accented\n",
        "\u65e5\u672c.txt".encode(): b"not in the code page\n",
        "UPPER.TXT": b"upper\n",
        "noext": b"no extension\n",
        "x" * 120 + ".txt": b"long name\n",
        "a.b.c.d": b"dots\n",
    }
    names = []
    for name, data in files.items():
        if rng.random() < 0.15 and name != "f65536.txt":
            continue
        path = os.path.join(drive.encode(), name if isinstance(name, bytes) else name.encode())
        with open(path, "wb") as f:
            f.write(data)
        names.append(name if isinstance(name, str) else name.decode())
    tree = os.path.join(drive, "sub", "deeper", "deepest")
    os.makedirs(tree)
    for d in ("sub", "sub/deeper", "sub/deeper/deepest"):
        for i in range(rng.randint(0, 4)):
            with open(os.path.join(drive, d, "file%d.txt" % i), "wb") as f:
                f.write(text_lines(rng.randint(0, 3000), rng))
    os.makedirs(os.path.join(drive, "dir with space", "x.y"))
    with open(os.path.join(drive, "dir with space", "inner.txt"), "wb") as f:
        f.write(b"inner\n")
    many = os.path.join(drive, "many")
    os.mkdir(many)
    for i in range(rng.choice([0, 30, 300])):
        with open(os.path.join(many, "m%04d.txt" % i), "wb") as f:
            f.write(b"%d\n" % i)
    os.mkdir(os.path.join(drive, "empty dir"))
    os.mkfifo(os.path.join(drive, "sub", "pipe.txt"))
    os.symlink("nowhere", os.path.join(drive, "dangling.txt"))
    locked = os.path.join(drive, "locked.txt")
    with open(locked, "wb") as f:
        f.write(b"locked\n")
    os.chmod(locked, 0)
    return names


def random_profile(rng):
    """A profile as a user's machine may hold it: ours from an earlier run, edited or damaged."""
    record = bytearray(50)
    record[0] = rng.choice([0, 1, 8, 30, 31, 255, rng.getrandbits(8)])
    record[1] = rng.choice([0, 1, 2, 255])
    fields = [(2, [0, 1, 2, 3, 4, 6, 7, 8, 0x8000, 0xFFFF]), (4, [0, 1, 3, 4, 255, 0xFFFF]),
              (6, [0, 1, 5, 6, 255, 0xFFFF]), (8, [0, 1, 0x20, 0x21, 0xFFFF])]
    for at, values in fields:
        v = rng.choice(values + [rng.getrandbits(16)])
        record[at:at + 2] = bytes([v & 0xFF, v >> 8])
    if rng.random() < 0.2:
        record = record[:rng.randint(0, 60)] + bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 10)))
    logo = rng.choice(["2000", "0", "1", "65535", "65536", "-1", "99999999999", "abc", "",
                       "hex:ffff", "hex:"])
    lines = ["[PM_ControlPanel]", "LogoDisplayTime=" + logo, "", "[Pagrel]",
             "Options=hex:" + record.hex()]
    if rng.random() < 0.1:
        lines.insert(rng.randint(0, len(lines)), rng.choice(["[", "=", "Options", "hex:zz",
                                                             "[Pagrel", "x" * 5000]))
    return "\n".join(lines) + "\n"


# ---- scripts ----------------------------------------------------------------------------------

NAMED = ["F%d" % i for i in range(1, 13)] + ["Up", "Down", "Left", "Right", "PgUp", "PgDn",
                                              "Home", "End", "Enter", "Esc", "Tab", "Backspace",
                                              "Delete", "Space"]
MENU_LETTERS = "foscxbtlahnr"
PREFIXES = ["", "", "", "Ctrl+", "Shift+", "Alt+", "Ctrl+Shift+", "Alt+Shift+", "Ctrl+Alt+"]
TYPED = ["*.*", "*.txt", "sub\\*.*", "..", "\\", "C:\\", "C:", "D:", "E:", "A:", "\\\\", "sub",
         "sub\\deeper", "many\\*.txt", "?", "f6553?.txt", "hugeline.txt", "empty.txt",
         "star*.txt", "what?.txt", "with space.txt", "nosuch.txt", "locked.txt", "dangling.txt",
         "lf16385.txt", "noise.bin", "ctrlz.txt", "x" * 300, "a" * 80, "line", "LINE 1", "abc",
         "0", "-1", "99999", "65535", "8", "1", "\u00e9\u00fc\u00df", "\u2500\u2502", "%s%n",
         ":", "..\\..\\..", "dir with space\\*", "/", "C:/sub", " ", "\t"]
# Printable ASCII, control characters (not line ends) and characters of the upper half.
TYPED_CHARACTERS = ([chr(c) for c in range(32, 127)] * 3 + [chr(c) for c in range(1, 32)
                                                            if c not in (10, 13)]
                    + list("Çüéâäàåç░▒▓"
                           "│┤█■ ÿß"))
ARGS = [(), ("-js",), ("-JS",), ("/js",), ("-x",), ("-js", "-js")]


def random_point(rng, screen, pool):
    if pool and rng.random() < 0.7:
        x, y = rng.choice(pool)
        return x + rng.randint(-2, 2), y + rng.randint(-2, 2)
    w, h = screen
    return rng.randint(-5, w + 5), rng.randint(-5, h + 5)


def random_key(rng):
    r = rng.random()
    if r < 0.15:
        return "Alt+" + rng.choice(MENU_LETTERS)
    if r < 0.35:
        return rng.choice(MENU_LETTERS + "0123456789yYnN")
    if r < 0.45:
        return rng.choice(PREFIXES) + rng.choice("abcdefghijklmnopqrstuvwxyz0123456789+-*/.")
    return rng.choice(PREFIXES) + rng.choice(NAMED)


def macro(rng, names):
    """A few steps that make sense together: a file opened, a search, a setting changed."""
    name = rng.choice(names + TYPED) if names else rng.choice(TYPED)
    moves = ["key " + rng.choice(["Down", "Up", "PgDn", "PgUp", "Ctrl+End", "Ctrl+Home", "End",
                                  "Home", "Right", "Left", "Ctrl+PgDn", "Ctrl+PgUp"])
             for _ in range(rng.randint(0, 6))]
    choices = [
        ["key Alt+f", "key o", "key Ctrl+Backspace" if rng.random() < 0.1 else "key End"]
        + ["key Backspace"] * rng.randint(0, 40) + ["type " + name, "key Enter"],
        ["key Alt+f", "key o", "key Tab", "key " + rng.choice(["Down", "Up", "End", "PgDn"]),
         "key Enter", "key Tab", "key Down", "key Enter"],
        ["key F7", "type " + rng.choice(["line", "a", "x" * 70, "zzz", "─", "1"]),
         "key " + rng.choice(["Enter", "Tab", "Esc"]), "key F8", "key F9", "key F8"],
        ["key Alt+o", "key " + rng.choice("abhl"), "key Alt+o", "key " + rng.choice("abhl")],
        ["key Alt+o", "key t"] + ["key Backspace"] * 3 + [
            "type " + rng.choice(["0", "1", "8", "16", "99", "255", "-3", "x", "32767", ""]),
            "key Enter", "key Enter"],
        ["key Alt+o", "key f"] + ["key " + rng.choice(["Down", "Up", "Tab", "Space", "End"])
                                  for _ in range(rng.randint(0, 8))] + ["key Enter"],
        ["key Alt+f", "key f", "wait 100", "key Enter"],
        ["key Alt+f", "key c"],
        ["key Alt+f", "key b", "wait %d" % rng.randint(0, 3000), "key Enter"],
        ["key Alt+o", "key End", "key Enter"] + ["key " + rng.choice(["Enter", "Esc", "Tab",
                                                                     "y", "n"])],
        ["key F1"] + ["key " + rng.choice(["PgDn", "Down", "Ctrl+End", "F1"])
                      for _ in range(rng.randint(0, 5))] + ["key Esc"],
    ]
    return rng.choice(choices) + moves


def random_script(rng, screen, pool, names, workdir):
    steps = []
    dumps = 0
    length = rng.randint(50, 300)
    while len(steps) < length:
        r = rng.random()
        if r < 0.08:
            steps += [s if not s.endswith("type ") else "type x" for s in macro(rng, names)]
        elif r < 0.55:
            steps.append("key " + random_key(rng))
        elif r < 0.65:
            text = rng.choice(TYPED + names) if rng.random() < 0.8 else "".join(
                rng.choice(TYPED_CHARACTERS) for _ in range(rng.randint(1, 40)))
            if text.strip() == "" and rng.random() < 0.5:
                text = "x"
            steps.append("type " + text)
        elif r < 0.8:
            steps.append("click %d %d" % random_point(rng, screen, pool))
        elif r < 0.87:
            steps.append("dblclick %d %d" % random_point(rng, screen, pool))
        elif r < 0.97:
            steps.append("wait %d" % rng.choice([0, 1, 50, 100, 500, 1000, 2100, 3000,
                                                 rng.randint(0, 3000)]))
        else:
            steps.append("dump " + os.path.join(workdir, "dump%d.json" % dumps))
            dumps += 1
    steps.append("dump " + os.path.join(workdir, "end.json"))
    return steps


def random_arguments(rng, names):
    args = list(rng.choice(ARGS))
    r = rng.random()
    if r < 0.6 and names:
        args.append(rng.choice(names))
    elif r < 0.75:
        args.append(rng.choice(["nosuch.txt", "*.txt", "sub", "sub\\deeper\\file0.txt",
                                "C:\\f65536.txt", "locked.txt", "dangling.txt", "E:\\null",
                                "x" * 400, "", "Z:\\a.txt"]))
    return args[:2]


# ---- running ----------------------------------------------------------------------------------

SCREENS = ["640x480", "320x200", "200x150", "80x60", "1x1", "1920x1080", "2x1000", "1000x2",
           "0x0", "big"]


def environment(workdir, drive, script):
    env = dict(os.environ, PAGREL_BACKEND="headless", PAGREL_SCRIPT=script,
               PAGREL_DRIVES="C=" + drive, PAGREL_PROFILE=os.path.join(workdir, "OS2.INI"))
    env["LSAN_OPTIONS"] = "suppressions=" + os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "lsan.supp")
    env["ASAN_OPTIONS"] = "abort_on_error=1"
    env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1"
    env.pop("PAGREL_SNAPSHOT", None)
    env.pop("PAGREL_SCREEN", None)
    screen_file = os.path.join(workdir, "screen.txt")
    if os.path.exists(screen_file):
        with open(screen_file) as f:
            env["PAGREL_SCREEN"] = f.read().strip()
    return env


def run_program(binary, workdir, args):
    """Runs the case kept in WORKDIR (script.txt, drive c). Returns (verdict, stderr)."""
    drive = os.path.join(workdir, "c")
    script = os.path.join(workdir, "script.txt")
    profile = os.path.join(workdir, "OS2.INI")
    if os.path.exists(profile):
        os.remove(profile)
    if os.path.exists(os.path.join(workdir, "profile.ini")):
        shutil.copy(os.path.join(workdir, "profile.ini"), profile)
    try:
        proc = subprocess.run([binary] + list(args), env=environment(workdir, drive, script),
                              cwd=drive, capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired as e:
        return "hang", (e.stderr or b"").decode(errors="replace")
    err = proc.stderr.decode(errors="replace")
    for mark in SANITIZER_MARKS:
        if mark in err:
            return "sanitizer", err
    if proc.returncode != 0:
        return "status %d" % proc.returncode, err
    return "ok", err


def harvest(binary):
    """The screen size and points on menus, pull-downs, dialogs and their controls."""
    workdir = tempfile.mkdtemp(prefix="pagrel-random-")
    try:
        drive = os.path.join(workdir, "c")
        os.mkdir(drive)
        with open(os.path.join(drive, "f.txt"), "wb") as f:
            f.write(b"".join(b"line %d\n" % i for i in range(200)))
        openers = [["key Alt+f"], ["key Alt+o"], ["key Alt+s"], ["key Alt+x"], ["key F1"],
                   ["key Alt+f", "key o"], ["key Alt+f", "key f"],
                   ["key Alt+o", "key f"], ["key Alt+o", "key t"], ["key Alt+o", "key Enter"],
                   ["key F7"], ["key Alt+o", "key Up", "key Enter"], ["key Alt+s", "key n"],
                   ["key Alt+F9"], ["key Alt+F10"], ["key Alt+Space"], ["key Alt+f", "key b"]]
        lines = []
        count = 0
        for opener in openers:
            lines += opener + ["dump " + os.path.join(workdir, "h%d.json" % count)]
            lines += ["key Esc", "key Esc", "key Esc", "key Alt+F5"]
            count += 1
        with open(os.path.join(workdir, "script.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        verdict, err = run_program(binary, workdir, ["-js", "f.txt"])
        if verdict != "ok":
            raise SystemExit("the preliminary run failed: %s\n%s" % (verdict, err))
        screen, points = (640, 480), set()
        for i in range(count):
            path = os.path.join(workdir, "h%d.json" % i)
            if not os.path.exists(path):
                continue
            with open(path) as f:
                d = json.load(f)
            screen = (d["screen"]["width"], d["screen"]["height"])
            for w in d["windows"]:
                if not w["visible"] or w["parent"] == 0:
                    continue
                x, y, wd, ht = w["rect"]
                points.add((x + wd // 2, y + ht // 2))
                points.add((x + 2, y + ht - 2))
                points.add((x + wd - 3, y + 2))
                for run in w.get("drawn", []):
                    points.add((x + run["x"] + 4, y + run["y"] + 3))
        return screen, sorted(points)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def unlock(tree):
    for root, _, files in os.walk(tree):
        for name in files:
            p = os.path.join(root, name)
            if not os.path.islink(p):
                os.chmod(p, stat.S_IRUSR | stat.S_IWUSR)


def run_case(binary, seed, screen, pool, keep):
    rng = random.Random(seed)
    workdir = tempfile.mkdtemp(prefix="pagrel-random-%d-" % seed)
    try:
        drive = os.path.join(workdir, "c")
        os.mkdir(drive)
        names = make_files(drive, rng)
        args = random_arguments(rng, names)
        if rng.random() < 0.5:
            with open(os.path.join(workdir, "profile.ini"), "w") as f:
                f.write(random_profile(rng))
        size = screen
        if rng.random() < 0.15:
            choice = rng.choice(SCREENS)
            with open(os.path.join(workdir, "screen.txt"), "w") as f:
                f.write(choice)
            if "x" in choice and choice != "0x0":
                size = tuple(int(v) for v in choice.split("x"))
        steps = random_script(rng, size, pool, names, workdir)
        with open(os.path.join(workdir, "script.txt"), "w") as f:
            f.write("\n".join(steps) + "\n")
        with open(os.path.join(workdir, "args.json"), "w") as f:
            json.dump(args, f)
        verdict, err = run_program(binary, workdir, args)
        reached_end = os.path.exists(os.path.join(workdir, "end.json"))
        if verdict != "ok" and keep:
            dest = os.path.join(keep, "seed%d" % seed)
            shutil.rmtree(dest, ignore_errors=True)
            unlock(drive)
            copy_tree(workdir, dest)
            with open(os.path.join(dest, "stderr.txt"), "w") as f:
                f.write(err)
        return seed, verdict, err, len(steps), reached_end
    finally:
        unlock(workdir)
        shutil.rmtree(workdir, ignore_errors=True)


def copy_tree(src, dest):
    """copytree that makes named pipes again instead of reading them."""
    def pipes(folder, names):
        found = [n for n in names if stat.S_ISFIFO(os.lstat(os.path.join(folder, n)).st_mode)]
        for n in found:
            os.makedirs(os.path.join(dest, os.path.relpath(folder, src)), exist_ok=True)
            os.mkfifo(os.path.join(dest, os.path.relpath(folder, src), n))
        return found
    shutil.copytree(src, dest, symlinks=True, ignore=pipes, dirs_exist_ok=True)


def read_case(src):
    with open(os.path.join(src, "args.json")) as f:
        args = json.load(f)
    with open(os.path.join(src, "script.txt")) as f:
        steps = [line.rstrip("\n") for line in f if line.strip()]
    return args, steps


def copy_case(src):
    workdir = tempfile.mkdtemp(prefix="pagrel-replay-")
    copy_tree(os.path.join(src, "c"), os.path.join(workdir, "c"))
    for kept in ("profile.ini", "screen.txt"):
        if os.path.exists(os.path.join(src, kept)):
            shutil.copy(os.path.join(src, kept), workdir)
    locked = os.path.join(workdir, "c", "locked.txt")
    if os.path.exists(locked):
        os.chmod(locked, 0)
    with open(os.path.join(src, "args.json")) as f:
        args = json.load(f)
    with open(os.path.join(src, "script.txt")) as f:
        steps = [line.rstrip("\n") for line in f if line.strip()]
    return workdir, args, steps


def try_steps(binary, src, steps):
    workdir, args, _ = copy_case(src)
    try:
        with open(os.path.join(workdir, "script.txt"), "w") as f:
            f.write("\n".join(s for s in steps if not s.startswith("dump ")) + "\n")
        return run_program(binary, workdir, args)
    finally:
        unlock(workdir)
        shutil.rmtree(workdir, ignore_errors=True)


def minimise(binary, src):
    """Removes chunks of steps while the same verdict comes back (delta debugging)."""
    args, steps = read_case(src)
    target, _ = try_steps(binary, src, steps)
    print("verdict", target, "with", len(steps), "steps; arguments", args)
    if target == "ok":
        return 1
    chunk = max(1, len(steps) // 2)
    while chunk >= 1:
        i, changed = 0, False
        while i < len(steps):
            trial = steps[:i] + steps[i + chunk:]
            if trial and try_steps(binary, src, trial)[0] == target:
                steps, changed = trial, True
                print("  %d steps" % len(steps))
            else:
                i += chunk
        if not changed:
            chunk //= 2
    with open(os.path.join(src, "minimal.txt"), "w") as f:
        f.write("\n".join(steps) + "\n")
    print("\n".join(steps))
    print(try_steps(binary, src, steps)[1][-3000:])
    return 0


def main():
    p = argparse.ArgumentParser()
    p.add_argument("binary")
    p.add_argument("--seeds", type=int)
    p.add_argument("--first", type=int, default=1)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--minutes", type=float, default=0)
    p.add_argument("--keep")
    p.add_argument("--replay")
    p.add_argument("--minimise")
    a = p.parse_args()
    binary = os.path.abspath(a.binary)
    if a.minimise:
        return minimise(binary, a.minimise)
    if a.replay:
        _, steps = read_case(a.replay)
        verdict, err = try_steps(binary, a.replay, steps)
        print(verdict)
        print(err[-5000:])
        return 0 if verdict == "ok" else 1
    seeds = FIXED_SEEDS if a.seeds is None else list(range(a.first, a.first + a.seeds))
    keep = os.path.abspath(a.keep) if a.keep else None
    if keep:
        os.makedirs(keep, exist_ok=True)
    screen, pool = harvest(binary)
    deadline = time.time() + a.minutes * 60 if a.minutes else None
    failed, done, steps_run, ended, start = [], 0, 0, 0, time.time()
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool_exec:
        pending = set()
        it = iter(seeds)
        for seed in it:
            pending.add(pool_exec.submit(run_case, binary, seed, screen, pool, keep))
            if len(pending) >= a.jobs * 2:
                break
        while pending:
            finished, pending = concurrent.futures.wait(
                pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for fut in finished:
                seed, verdict, err, n, end = fut.result()
                ended += end
                done += 1
                steps_run += n
                if verdict != "ok":
                    failed.append(seed)
                    tail = [l for l in err.splitlines() if l.strip()][-12:]
                    print("FAIL seed %d: %s\n    %s" % (seed, verdict, "\n    ".join(tail)),
                          flush=True)
            if deadline is None or time.time() < deadline:
                for seed in it:
                    pending.add(pool_exec.submit(run_case, binary, seed, screen, pool, keep))
                    if len(pending) >= a.jobs * 2:
                        break
    print("%d cases (%d steps, %d ran to the last step) in %.0f s, %d failed%s" % (
        done, steps_run, ended, time.time() - start, len(failed),
        (": seeds " + " ".join(map(str, sorted(failed)))) if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
