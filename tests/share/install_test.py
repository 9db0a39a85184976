#!/usr/bin/env python3
"""The installation and the Debian package:

    install_test.py BUILD_DIR SOURCE_DIR VERSION

cmake --install from the build tree the tests run in, into a temporary prefix, lays out exactly the
program, the desktop entry, the AppStream entry, the icons, the manual page, the changelog and the
licence, and brings the desktop's caches up to date there; desktop-file-validate, appstreamcli
validate and groff -ww have nothing to say; the icons are drawn at their sizes; the installed
program opens a file headless; the uninstall target removes every file and folder the install
made, and nothing else. Then a release build of the program (its own tree, package-release in
BUILD_DIR, kept between runs) is packaged with cpack -G DEB: dpkg-deb lists the same files under
/usr, its control fields hold the name, the project's version and the dependencies, lintian has
no error or warning, and the program unpacked into a throw-away root opens a file headless too.
A checker that is not installed (appstreamcli, lintian, the caches' programs) is said and left
out; scripts/deps installs them all.
Exit status 0 passed, 1 failed, 77 skipped (only when a tool the test needs is missing).
"""
import gzip
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from xml.etree import ElementTree

# What the checks need, and the Debian package that brings it.
TOOLS = {
    "desktop-file-validate": "desktop-file-utils",
    "groff": "groff-base",
    "dpkg-deb": "dpkg",
    "dpkg-shlibdeps": "dpkg-dev",
    "dpkg-parsechangelog": "dpkg-dev",
    "file": "file",   # cpack looks for the programs to give dpkg-shlibdeps with it
    "cpack": "cmake",
}

ICON_SIZES = (16, 32, 48, 64, 128, 256)
APP_ID = "org.pagrel.pagrel"

LAYOUT = sorted([
    "bin/pagrel",
    "share/applications/pagrel.desktop",
    "share/doc/pagrel/changelog.gz",
    "share/doc/pagrel/copyright",
    "share/man/man1/pagrel.1.gz",
    "share/metainfo/%s.metainfo.xml" % APP_ID,
] + ["share/icons/hicolor/%dx%d/apps/pagrel.png" % (n, n) for n in ICON_SIZES])

# The caches an install with no DESTDIR writes, and the program that writes each.
CACHES = {
    "share/applications/mimeinfo.cache": "update-desktop-database",
    "share/icons/hicolor/icon-theme.cache": "gtk-update-icon-cache",
}


def caches_written():
    return sorted(path for path, tool in CACHES.items() if shutil.which(tool))


def missing(tool, package):
    """True, after a line saying so, when a checker that can be left out is not installed."""
    if shutil.which(tool):
        return False
    print("install: %s left out: it is not installed (Debian package %s)" % (tool, package))
    return True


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


def bounds(rows):
    """The smallest box (left, top, right, bottom; right and bottom one past) of opaque pixels."""
    xs = [x for row in rows for x, p in enumerate(row) if p[3]]
    ys = [y for y, row in enumerate(rows) for p in row if p[3]]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def runs(pixels):
    """The runs of one colour along a line of pixels, as (colour, length)."""
    found = []
    for p in pixels:
        if found and found[-1][0] == p:
            found[-1] = (p, found[-1][1] + 1)
        else:
            found.append((p, 1))
    return found


def check_icons(share):
    """Each size is the icon drawn at that size: it fills its square as the 32 x 32 one does
    (nothing padded), every pixel is clear or one of the icon's colours at full strength (nothing
    blurred), and the page's edges and its rows of text are even (nothing stretched by a fraction:
    a 48 x 48 scaled from the 32 x 32 has rows of one pixel and of two)."""
    pictures = {}
    for size in ICON_SIZES:
        w, h, rows = read_png(os.path.join(share, "icons/hicolor/%dx%d/apps/pagrel.png" % (size, size)))
        expect((w, h) == (size, size), ("icon", size, "is", w, h))
        pictures[size] = rows
    icon = pictures[32]
    colours = {p for row in icon for p in row}
    expect(icon[0][0] == (0, 0, 0, 0), "the icon's corner is clear")
    expect(len({p for p in colours if p[3] == 255}) >= 5, "the icon has its colours")
    expect(all(p[3] in (0, 255) for p in colours), "the icon is clear or opaque")
    box = bounds(icon)
    for size, rows in pictures.items():
        odd = {p for row in rows for p in row} - colours
        expect(not odd, ("icon", size, "has colours the icon has not", sorted(odd)[:4]))
        expected = tuple(edge * size / 32 for edge in box)
        expect(all(abs(a - b) <= 1 for a, b in zip(bounds(rows), expected)),
               ("icon", size, "spans", bounds(rows), "not about", expected))
        left, top, _, _ = bounds(rows)
        # Down a column through the rows of text, left of the glass: the page's top edge, paper
        # and rows of text in turn, the bottom edge; across the middle row, the left edge first.
        column = runs([rows[y][size * 9 // 32] for y in range(size)])
        column = [r for r in column if r[0][3]]
        edge, paper = column[0][0], column[1][0]
        ink = [length for colour, length in column if colour not in (edge, paper)]
        gaps = [length for colour, length in column[2:-2] if colour == paper]
        across = [r for r in runs(rows[size // 2]) if r[0][3]]
        expect(column[-1][0] == edge and across[0][0] == edge, ("icon", size, "edges", column, across))
        expect(column[0][1] == column[-1][1] == across[0][1],
               ("icon", size, "edges of", column[0][1], column[-1][1], across[0][1], "pixels"))
        expect(len(ink) >= 3 and len(set(ink)) == 1 and len(set(gaps)) == 1,
               ("icon", size, "rows of text", ink, "apart", gaps))


def check_desktop_entry(path, prefix):
    code, out, err = run(["desktop-file-validate", path])
    expect(code == 0 and out == "" and err == "", ("desktop-file-validate", code, out, err))
    with open(path) as f:
        entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    expect(entry["Name"] == "Pagrel" and entry["Icon"] == "pagrel", entry)
    program = entry["Exec"].split()[0]
    expect(os.access(os.path.join(prefix, "bin", program), os.X_OK), ("Exec names", program))
    # text/plain covers its subtypes; a claim on application/octet-stream would make Pagrel the
    # program for every file the desktop does not know.
    expect(entry["MimeType"] == "text/plain;", entry["MimeType"])
    return entry


def gunzipped(path):
    """The text of a file compressed as Debian wants (gzip -9n: the most compression, and no
    name or time in the header, so that two builds give the same bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    expect(data[:3] == b"\x1f\x8b\x08", (path, "is not gzip"))
    expect(data[3] & 0x08 == 0 and data[4:8] == b"\0\0\0\0", (path, "keeps a name or a time"))
    expect(data[8] == 2, (path, "is not compressed at the most"))
    return gzip.decompress(data).decode()


def check_manual(path, source, version):
    page = gunzipped(path)
    code, out, err = run(["groff", "-ww", "-z", "-man"], input=page.encode())
    expect(code == 0 and out == "" and err == "", ("groff -ww -z -man", code, out, err))
    expect('"Pagrel %s"' % version in page.splitlines()[1], ("the page's version", page.splitlines()[1]))
    # Every setting the program reads from the environment is described.
    read = set()
    for folder, _, names in os.walk(os.path.join(source, "platform")):
        for name in names:
            with open(os.path.join(folder, name), errors="replace") as f:
                read.update(re.findall(r'getenv\("(PAGREL_[A-Z_]+)"\)', f.read()))
    expect(read, "no PAGREL_ setting found in the platform's sources")
    lacking = sorted(v for v in read if v not in page)
    expect(not lacking, ("the manual page lacks", lacking))


def validated(argv):
    """Runs an appstreamcli validation, which must find nothing to say even when pedantic."""
    code, out, err = run(argv)
    said = [line for line in out.splitlines() if line.strip()]
    expect(code == 0 and said == ["\u2714 Validation was successful."], (argv, code, out, err))


def check_metainfo(path, prefix, version):
    """The AppStream entry: a reverse-DNS id, the desktop entry as what starts it, the release;
    appstreamcli finds nothing to say of it alone or of the installed tree. Returns the release's
    date."""
    root = ElementTree.parse(path).getroot()
    expect(root.tag == "component" and root.get("type") == "desktop-application", root.attrib)
    expect(root.findtext("id") == APP_ID and APP_ID.count(".") >= 2, root.findtext("id"))
    launchable = root.find("launchable")
    expect(launchable is not None and launchable.get("type") == "desktop-id"
           and launchable.text == "pagrel.desktop", "the launchable is not pagrel.desktop")
    for field in ("name", "summary", "description", "project_license", "metadata_license"):
        expect(root.find(field) is not None, ("the entry lacks", field))
    expect(root.find("screenshots") is None, "a screenshot without a stable address")
    releases = root.findall("releases/release")
    expect(releases and releases[0].get("version") == version, [r.attrib for r in releases])
    if not missing("appstreamcli", "appstream"):
        validated(["appstreamcli", "validate", "--no-net", "--pedantic", path])
        validated(["appstreamcli", "validate-tree", "--no-net", "--pedantic", prefix])
    return releases[0].get("date")


def check_changelog(path, version, release_date, scratch):
    """A Debian changelog whose newest entry is this version, of the release's day."""
    plain = os.path.join(scratch, "changelog")
    with open(plain, "w") as f:
        f.write(gunzipped(path))
    fields = {}
    for field in ("Version", "Timestamp"):
        code, out, err = run(["dpkg-parsechangelog", "-l", plain, "-S", field])
        expect(code == 0 and err == "", ("dpkg-parsechangelog", field, err))
        fields[field] = out.strip()
    expect(fields["Version"] == version, ("the changelog's newest version", fields["Version"]))
    day = time.strftime("%Y-%m-%d", time.gmtime(int(fields["Timestamp"])))
    expect(day == release_date, ("the changelog's day", day, "the release's", release_date))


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


def snapshot(root):
    """Every folder and file below root, each file with its bytes."""
    found = {}
    for folder, dirs, names in os.walk(root):
        for name in dirs:
            found[os.path.relpath(os.path.join(folder, name), root)] = None
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                found[os.path.relpath(os.path.join(folder, name), root)] = f.read()
    return found


def install(build, prefix):
    code, out, err = run(["cmake", "--install", build, "--prefix", prefix])
    expect(code == 0, ("cmake --install", out, err))
    return out


def uninstall(build):
    code, out, err = run(["cmake", "--build", build, "--target", "uninstall"])
    expect(code == 0, ("the uninstall target", out, err))


def check_install(build, source, version, scratch):
    prefix = os.path.join(scratch, "prefix")
    said = install(build, prefix)
    expect(files_below(prefix) == sorted(LAYOUT + caches_written()), ("installed", files_below(prefix)))
    expect("%s/bin is not on PATH" % prefix in said, ("no word of PATH", said))
    share = os.path.join(prefix, "share")
    with open(os.path.join(share, "doc/pagrel/copyright")) as a, open(os.path.join(source, "LICENSE")) as b:
        expect(a.read() == b.read(), "the copyright file is the licence")
    entry = check_desktop_entry(os.path.join(share, "applications/pagrel.desktop"), prefix)
    if "share/applications/mimeinfo.cache" in caches_written():
        with open(os.path.join(share, "applications/mimeinfo.cache")) as f:
            expect("text/plain=pagrel.desktop;" in f.read().splitlines(), "Open with does not list it")
    check_manual(os.path.join(share, "man/man1/pagrel.1.gz"), source, version)
    released = check_metainfo(os.path.join(share, "metainfo/%s.metainfo.xml" % APP_ID), prefix, version)
    check_changelog(os.path.join(share, "doc/pagrel/changelog.gz"), version, released, scratch)
    check_icons(share)
    # Started from the menu, and with a file from "Open with", past the banner's time.
    work = os.path.join(scratch, "run1")
    title = run_headless(entry_command(entry, prefix, None), work, ["wait 2100"])
    expect(title == "Pagrel (untitled)", ("from the menu", title))
    file = text_file(work, "seen.txt")
    title = run_headless(entry_command(entry, prefix, file), work, ["wait 2100"])
    expect(shows(title, work, "seen.txt"), ("with a file", title))
    # Installed twice, it is removed all the same, folders and caches with it: the prefix was made
    # by the install.
    install(build, prefix)
    uninstall(build)
    expect(not os.path.exists(prefix), ("left after the uninstall", files_below(prefix)))


def check_uninstall_keeps_the_rest(build, scratch):
    """Into a prefix that holds another program, its desktop entry and the caches that list it:
    the uninstall leaves everything as it was, the caches listing the other program alone."""
    prefix = os.path.join(scratch, "shared")
    for folder in ("bin", "share/applications", "share/icons/hicolor/48x48/apps"):
        os.makedirs(os.path.join(prefix, folder))
    with open(os.path.join(prefix, "bin/other"), "w") as f:
        f.write("#!/bin/sh\n")
    with open(os.path.join(prefix, "share/applications/other.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
                "MimeType=text/plain;text/x-other;\n")
    with open(os.path.join(prefix, "share/icons/hicolor/48x48/apps/other.png"), "wb") as f:
        f.write(b"not looked at")
    if shutil.which("update-desktop-database"):
        run(["update-desktop-database", os.path.join(prefix, "share/applications")])
    before = snapshot(prefix)
    install(build, prefix)
    uninstall(build)
    after = snapshot(prefix)
    expect(after == before, ("changed by installing and uninstalling",
                             sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))))
    code, out, err = run(["cmake", "--build", build, "--target", "uninstall"])
    expect(code != 0 and "nothing to uninstall" in out + err, ("a second uninstall", code, out, err))


def release_tree(build, source):
    """A release build of the program, the way the README builds the package, in its own tree
    inside the test build (kept between runs, so only a change is built again)."""
    tree = os.path.join(build, "package-release")
    code, out, err = run(["cmake", "-S", source, "-B", tree, "-DCMAKE_BUILD_TYPE=Release",
                          "-DPAGREL_TESTS=OFF", "-DPAGREL_BENCH=OFF"])
    expect(code == 0, ("configuring the release build", out, err))
    proc = subprocess.run(["cmake", "--build", tree, "--parallel", str(os.cpu_count() or 2)],
                          capture_output=True, timeout=1200)
    expect(proc.returncode == 0, ("the release build", proc.stdout.decode(errors="replace")[-3000:],
                                  proc.stderr.decode(errors="replace")[-3000:]))
    return tree


def sdl_functions(source):
    with open(os.path.join(source, "platform/display/sdl_library.h")) as f:
        header = f.read()
    return set(re.findall(r"^\s*X\((\w+)\)", header, re.M)) | {"GetWindowWMInfo"}


def check_sdl_minimum(source, depends):
    """The version of SDL the package asks for has every function the program looks up, as the
    installed library's symbols file dates them."""
    files = [os.path.join("/var/lib/dpkg/info", n) for n in os.listdir("/var/lib/dpkg/info")
             if n.startswith("libsdl2-2.0-0") and n.endswith(".symbols")]
    if not files:
        print("install: the SDL minimum left out: libsdl2-2.0-0 has no symbols file here")
        return
    dated = {}
    with open(files[0]) as f:
        for line in f:
            m = re.match(r"\s+SDL_(\w+)@Base (\S+)", line)
            if m:
                dated[m.group(1)] = m.group(2)
    wanted = sdl_functions(source)
    expect(wanted <= set(dated), ("SDL lacks", sorted(wanted - set(dated))))
    m = re.search(r"libsdl2-2\.0-0 \(>= ([^)]+)\)", depends)
    expect(m, ("no minimum SDL named", depends))
    for name in wanted:
        code, _, _ = run(["dpkg", "--compare-versions", m.group(1), "ge", dated[name]])
        expect(code == 0, ("SDL_%s is from %s, newer than the %s asked for" % (name, dated[name], m.group(1))))


# The libraries the program opens at run time besides SDL, each with the header that lists the
# functions it looks up there (a list of its own in a header of several) and its package.
OPENED = [("platform/display/x11_library.h", "XCB", "libxcb1"),
          ("platform/display/x11_library.h", "XCB_SHM", "libxcb-shm0"),
          ("platform/display/x11_library.h", "XCB_XKB", "libxcb-xkb1"),
          ("platform/display/x11_library.h", "XKB", "libxkbcommon0"),
          ("platform/display/x11_library.h", "XKB_X11", "libxkbcommon-x11-0"),
          ("platform/fonts/freetype_library.h", "FREETYPE", "libfreetype6"),
          ("platform/fonts/freetype_library.h", "DEFLATE", "libdeflate0"),
          ("platform/automation/png_library.h", "PNG", "libpng16-16")]


def opened_functions(source, header):
    """The function lists of a header, by name: PM_NAME_FUNCTIONS(X) up to the first empty line."""
    with open(os.path.join(source, header)) as f:
        text = f.read()
    lists = {}
    for m in re.finditer(r"#define PM_(\w+)_FUNCTIONS\(X\)(.*?)\n\n", text, re.S):
        lists[m.group(1)] = set(re.findall(r"X\((\w+)\)", m.group(2)))
    if "XCB_SHM" in lists:
        lists["XCB_SHM"].add("xcb_shm_id")
    return lists


def symbol_dates(package):
    """Each symbol of the package's library and the version that brought it, as its symbols file
    says; None when the package has no symbols file here."""
    path = "/var/lib/dpkg/info/%s:%s.symbols" % (package, deb_arch())
    if not os.path.exists(path):
        return None
    dated = {}
    with open(path) as f:
        for line in f:
            d = re.match(r"\s+(\w+)@\S+ (\S+)", line)
            if d:
                dated[d.group(1)] = d.group(2)
    return dated


def check_opened_minimum(source, depends):
    """Each library the program opens at run time is in Depends, and at the version asked for
    has every function the program looks up in it, as its symbols file dates them."""
    for header, part, package in OPENED:
        wanted = opened_functions(source, header).get(part)
        expect(wanted, ("no list of functions", part, header))
        m = re.search(r"(?:^|, )%s(?: \(>= ([^)]+)\))?(?:,|$)" % re.escape(package), depends)
        expect(m, ("Depends lacks", package, depends))
        dated = symbol_dates(package)
        if dated is None:
            print("install: the %s minimum left out: it has no symbols file here" % package)
            continue
        expect(wanted <= set(dated), (package, "lacks", sorted(wanted - set(dated))))
        for name in wanted:
            code, _, _ = run(["dpkg", "--compare-versions", m.group(1) or "0", "ge", dated[name]])
            expect(code == 0, ("%s is from %s %s, newer than the package asks for"
                               % (name, package, dated[name])))


def check_lintian(deb):
    if missing("lintian", "lintian"):
        return
    code, out, err = run(["lintian", "--display-info", deb])
    print("lintian: " + (out.strip() or "nothing to say"))
    # No error or warning; and, of the notes, none that the build lacks Debian's hardening or
    # that the program keeps what stripping removes.
    flagged = [line for line in out.splitlines() if line.startswith(("E:", "W:")) or
               re.match(r"I: \S+ (hardening-|binary-has-unneeded-section|unstripped-)", line)]
    expect(not flagged, ("lintian", flagged))
    expect(code == 0, ("lintian", code, err))


def check_package(build, source, version, scratch):
    tree = release_tree(build, source)
    out = os.path.join(scratch, "package")
    code, text, err = run(["cpack", "-G", "DEB", "-B", out, "--config",
                           os.path.join(tree, "CPackConfig.cmake")])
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
    for name in ("Package", "Version", "Maintainer", "Depends", "Recommends", "Description"):
        _, value, _ = run(["dpkg-deb", "-f", deb, name])
        fields[name] = value.rstrip("\n")
    expect(fields["Package"] == "pagrel" and fields["Version"] == version, fields)
    expect(re.fullmatch(r"[^<>]+ <[^@<> ]+@[^@<> ]+\.[^@<> ]+>", fields["Maintainer"]), fields["Maintainer"])
    depends = [d.split()[0] for d in fields["Depends"].split(", ")]
    for needed in ("fonts-liberation2", "libxcb1", "libxcb-shm0", "libxcb-xkb1", "libxkbcommon0",
                   "libxkbcommon-x11-0", "libfreetype6", "libfontconfig1", "libpng16-16", "libc6"):
        expect(needed in depends, ("Depends lacks", needed, fields["Depends"]))
    expect(not [d for d in depends if d.startswith("xfonts-")], ("a font set in Depends", fields["Depends"]))
    recommends = [d.split()[0] for d in fields["Recommends"].split(", ")]
    # SDL serves only a display without X, with the plugin that gives its windows a title bar.
    for wanted in ("xfonts-100dpi", "xfonts-75dpi", "libsdl2-2.0-0", "libdecor-0-plugin-1-cairo"):
        expect(wanted in recommends, ("Recommends lacks", wanted, fields["Recommends"]))
    expect("libsdl2-2.0-0" not in depends, ("SDL in Depends", fields["Depends"]))
    check_sdl_minimum(source, fields["Recommends"])
    check_opened_minimum(source, fields["Depends"])
    description = fields["Description"].splitlines()
    expect(len(description) > 2 and all(len(line) <= 80 for line in description), description)
    expect("scaled by a whole number" not in fields["Description"], description)
    check_lintian(deb)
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
    for check in (lambda: check_install(build, source, version, scratch),
                  lambda: check_uninstall_keeps_the_rest(build, scratch),
                  lambda: check_package(build, source, version, scratch)):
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
