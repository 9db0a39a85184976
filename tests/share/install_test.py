#!/usr/bin/env python3
"""The installation and the Debian package, from the build tree the tests run in:

    install_test.py BUILD_DIR SOURCE_DIR VERSION

cmake --install into a temporary prefix lays out exactly the program, the desktop entry, the icons,
the manual page and the licence; the entry passes desktop-file-validate and the page passes
groff -ww without a word; the icons are the program's icon scaled by whole numbers; the installed
program opens a file headless. Then cpack -G DEB builds the package, dpkg-deb lists the same files
under /usr, its control fields hold the name, the project's version and the dependencies, and the
program unpacked into a throw-away root opens a file headless too.
Exit status 0 passed, 1 failed, 77 skipped (only when a tool is missing).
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

# What the checks need, and the Debian package that brings it.
TOOLS = {
    "desktop-file-validate": "desktop-file-utils",
    "groff": "groff-base",
    "dpkg-deb": "dpkg",
    "dpkg-shlibdeps": "dpkg-dev",
    "file": "file",   # cpack looks for the programs to give dpkg-shlibdeps with it
    "cpack": "cmake",
}

LAYOUT = [
    "bin/pagrel",
    "share/applications/pagrel.desktop",
    "share/doc/pagrel/copyright",
    "share/icons/hicolor/16x16/apps/pagrel.png",
    "share/icons/hicolor/32x32/apps/pagrel.png",
    "share/icons/hicolor/48x48/apps/pagrel.png",
    "share/man/man1/pagrel.1",
]


class Failure(Exception):
    pass


def expect(cond, what):
    if not cond:
        raise Failure(what)


def run(argv, **kwargs):
    proc = subprocess.run(argv, capture_output=True, timeout=300, **kwargs)
    return proc.returncode, proc.stdout.decode(errors="replace"), proc.stderr.decode(errors="replace")


def files_below(root):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def read_png(path):
    """Width, height and rows of RGBA tuples of an 8-bit RGBA PNG (any filters, no interlace)."""
    with open(path, "rb") as f:
        data = f.read()
    expect(data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    expect((depth, colour, interlace) == (8, 6, 0), (path, "is not 8-bit RGBA", header))
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return width, height, rows


def check_icons(share):
    """The 32 x 32 picture is the icon; the others are it scaled by whole numbers, not blurred."""
    pictures = {}
    for size in (16, 32, 48):
        w, h, rows = read_png(os.path.join(share, "icons/hicolor/%dx%d/apps/pagrel.png" % (size, size)))
        expect((w, h) == (size, size), ("icon", size, "is", w, h))
        pictures[size] = rows
    icon = pictures[32]
    expect(icon[0][0][3] == 0, "the icon's corner is clear")
    expect(len({p for row in icon for p in row if p[3] == 255}) >= 5, "the icon has its colours")
    expect(all(pictures[16][y][x] == icon[2 * y + 1][2 * x + 1] for y in range(16) for x in range(16)),
           "16 x 16 takes every second pixel")
    expect(all(pictures[48][y][x] == (icon[y - 8][x - 8] if 8 <= x < 40 and 8 <= y < 40 else (0, 0, 0, 0))
               for y in range(48) for x in range(48)),
           "48 x 48 is the icon itself, centred on a clear square")


def check_desktop_entry(path, prefix):
    code, out, err = run(["desktop-file-validate", path])
    expect(code == 0 and out == "" and err == "", ("desktop-file-validate", code, out, err))
    with open(path) as f:
        entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    expect(entry["Name"] == "Pagrel" and entry["Icon"] == "pagrel", entry)
    program = entry["Exec"].split()[0]
    expect(os.access(os.path.join(prefix, "bin", program), os.X_OK), ("Exec names", program))
    expect("text/plain" in entry["MimeType"].split(";"), entry["MimeType"])
    return entry


def check_manual(path, source):
    code, out, err = run(["groff", "-ww", "-z", "-man", path])
    expect(code == 0 and out == "" and err == "", ("groff -ww -z -man", code, out, err))
    with open(path) as f:
        page = f.read()
    # Every setting the program reads from the environment is described.
    read = set()
    for folder, _, names in os.walk(os.path.join(source, "platform")):
        for name in names:
            with open(os.path.join(folder, name), errors="replace") as f:
                read.update(re.findall(r'getenv\("(PAGREL_[A-Z_]+)"\)', f.read()))
    expect(read, "no PAGREL_ setting found in the platform's sources")
    missing = sorted(v for v in read if v not in page)
    expect(not missing, ("the manual page lacks", missing))


def run_headless(argv, work, steps):
    """Runs an installed program headless in work with the script steps and a dump after them;
    returns the window list's title, or None while the main window does not show."""
    os.makedirs(work, exist_ok=True)
    dump = os.path.join(work, "dump.json")
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write("".join(step + "\n" for step in steps) + "dump %s\n" % dump)
    env = dict(os.environ, PAGREL_BACKEND="headless", PAGREL_SCRIPT=script,
               PAGREL_PROFILE=os.path.join(work, "OS2.INI"), PAGREL_DRIVES="C=/")
    env.pop("PAGREL_SNAPSHOT", None)
    code, _, err = run(argv, env=env, cwd=work)
    expect(code == 0, (argv, "ended with", code, err))
    with open(dump) as f:
        tree = json.load(f)
    client = [w for w in tree["windows"] if w["class"] == "Pagrel"][0]
    frame = [w for w in tree["windows"] if w["handle"] == client["parent"]][0]
    return tree["windowList"][0] if frame["visible"] else None


def text_file(work, name):
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write("installed and running\n")
    return path


def opens_headless(program, work, name):
    return run_headless([program, "-js", text_file(work, name)], work, [])


def entry_command(entry, prefix, file):
    """The entry's command line as a launcher runs it: %f is the file, or nothing."""
    words = [w for w in entry["Exec"].split() if w != "%f" or file]
    return [os.path.join(prefix, "bin", words[0])] + [file if w == "%f" else w for w in words[1:]]


def shows(title, work, name):
    """The title names the file (a long path keeps its end)."""
    return title.startswith("Pagrel - ") and title.endswith(
        "\\" + os.path.basename(work) + "\\" + name.upper())


def check_install(build, source, scratch):
    prefix = os.path.join(scratch, "prefix")
    code, _, err = run(["cmake", "--install", build, "--prefix", prefix])
    expect(code == 0, ("cmake --install", err))
    expect(files_below(prefix) == LAYOUT, ("installed", files_below(prefix)))
    share = os.path.join(prefix, "share")
    with open(os.path.join(share, "doc/pagrel/copyright")) as a, open(os.path.join(source, "LICENSE")) as b:
        expect(a.read() == b.read(), "the copyright file is the licence")
    entry = check_desktop_entry(os.path.join(share, "applications/pagrel.desktop"), prefix)
    check_manual(os.path.join(share, "man/man1/pagrel.1"), source)
    check_icons(share)
    # Started from the menu, and with a file from "Open with", past the banner's time.
    work = os.path.join(scratch, "run1")
    title = run_headless(entry_command(entry, prefix, None), work, ["wait 2100"])
    expect(title == "Pagrel (untitled)", ("from the menu", title))
    file = text_file(work, "seen.txt")
    title = run_headless(entry_command(entry, prefix, file), work, ["wait 2100"])
    expect(shows(title, work, "seen.txt"), ("with a file", title))


def check_package(build, version, scratch):
    out = os.path.join(scratch, "package")
    code, text, err = run(["cpack", "-G", "DEB", "-B", out, "--config",
                           os.path.join(build, "CPackConfig.cmake")])
    expect(code == 0, ("cpack", text, err))
    debs = [n for n in os.listdir(out) if n.endswith(".deb")]
    expect(debs == ["pagrel_%s_%s.deb" % (version, deb_arch())], debs)
    deb = os.path.join(out, debs[0])
    code, listing, err = run(["dpkg-deb", "-c", deb])
    expect(code == 0, err)
    listed = sorted(line.split()[-1][len("./usr/"):] for line in listing.splitlines()
                    if not line.startswith("d"))
    expect(listed == LAYOUT, ("dpkg-deb -c", listed))
    fields = {}
    for name in ("Package", "Version", "Depends", "Description"):
        _, value, _ = run(["dpkg-deb", "-f", deb, name])
        fields[name] = value.strip()
    expect(fields["Package"] == "pagrel" and fields["Version"] == version, fields)
    depends = [d.split()[0] for d in fields["Depends"].split(", ")]
    for needed in ("xfonts-100dpi", "fonts-liberation2", "libsdl2-2.0-0", "libfreetype6",
                   "libfontconfig1", "libpng16-16", "libc6"):
        expect(needed in depends, ("Depends lacks", needed, fields["Depends"]))
    expect(fields["Description"], "no description")
    root = os.path.join(scratch, "root")
    code, _, err = run(["dpkg-deb", "-x", deb, root])
    expect(code == 0, err)
    expect(files_below(os.path.join(root, "usr")) == LAYOUT, files_below(root))
    work = os.path.join(scratch, "run2")
    title = opens_headless(os.path.join(root, "usr/bin/pagrel"), work, "unpacked.txt")
    expect(shows(title, work, "unpacked.txt"), title)


def deb_arch():
    _, arch, _ = run(["dpkg", "--print-architecture"])
    return arch.strip()


def main():
    build, source, version = sys.argv[1:4]
    for tool, package in TOOLS.items():
        if shutil.which(tool) is None:
            print("install: skipped: %s is missing (Debian package %s; scripts/deps installs it)"
                  % (tool, package))
            return 77
    scratch = tempfile.mkdtemp(prefix="pagrel-install-")
    passed = failed = 0
    for check in (lambda: check_install(build, source, scratch),
                  lambda: check_package(build, version, scratch)):
        try:
            check()
            passed += 1
        except Failure as e:
            failed += 1
            print("FAIL", e)
    shutil.rmtree(scratch, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
