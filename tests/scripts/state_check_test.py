#!/usr/bin/env python3
"""scripts/state_check against a copy of the program with one fault planted at a time: each
fault fails it with its place named, and what is not a fault leaves it passing.

    tests/scripts/state_check_test.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

COPIED = ["scripts", "resources", "core", "document", "viewer", "search", "helptext", "app",
          "share", "platform"]

# (file, code appended to it, what the check says; None where it must pass)
PLANTS = [
    ("viewer/formatter.cpp", "int PlantedTab() { return g_options.tabInterval; }\n",
     "viewer/formatter.cpp:%d names g_options"),
    ("search/match.cpp", "int g_planted = 0;\n", "search/match.cpp:%d names g_planted"),
    ("document/resolve.cpp", "int PlantedCalls() {\n    static int calls;\n    return ++calls;\n}\n",
     "document/resolve.cpp:%d keeps calls in a mutable static"),
    ("helptext/markup.cpp", "const char* g_plantedName = \"x\";\n",
     "helptext/markup.cpp:%d names g_plantedName"),
    ("app/commands.cpp",
     "void PlantedMenu() { pm::set_menu_item_attr(g_app.menu, IDM_CLEAR, true, 0, 0); }\n",
     "app/commands.cpp:%d sets a menu item's attributes"),
    ("core/menu_events.cpp",
     "void PlantedMenu(pm::Hwnd m) { pm::send(m, pm::MenuMsg::SetItemAttr, 0, 0); }\n",
     "core/menu_events.cpp:%d sets a menu item's attributes"),
    ("platform/kernel/files.cpp", "// A planted counter.\nint g_planted = 0;\n",
     "the platform keeps 4 mutable statics"),
    ("platform/gpi/draw.cpp",
     "int PlantedCalls() {\n    // A planted count.\n    static int calls;\n"
     "    return ++calls;\n}\n",
     "the platform keeps 4 mutable statics"),
    ("platform/window/focus.cpp", "int g_bare = 0;\n",
     "platform/window/focus.cpp:%d keeps g_bare in a mutable static with no comment"),
    # Not faults: a constant, a constant pointer, a procedure's file naming the records.
    ("viewer/formatter.cpp", "int PlantedScan() { return g_lineScanAvx2 ? 1 : 0; }\n", None),
    ("search/match.cpp", "const char* const kPlanted = \"x\";\nint P() { return kPlanted[0]; }\n",
     None),
    ("search/find_dialog.cpp", "int PlantedTab() { return g_options.tabInterval; }\n", None),
    ("platform/gpi/draw.cpp",
     "constexpr int kPlanted[] = {1, 2};\nint P2() {\n    static const int k = 3;\n"
     "    return k + kPlanted[0];\n}\n", None),
]


def run_check(root):
    return subprocess.run([sys.executable, os.path.join(root, "scripts", "state_check"),
                           "--root", root], capture_output=True, text=True)


def main():
    source = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for folder in COPIED:
            shutil.copytree(os.path.join(source, folder), os.path.join(root, folder))
        clean = run_check(root)
        if clean.returncode != 0:
            failures.append("the unplanted copy fails:\n" + clean.stderr)
        for path, code, said in PLANTS:
            full = os.path.join(root, path)
            with open(full, encoding="utf-8") as f:
                original = f.read()
            line = original.count("\n") + 1 + (1 if "static int calls" in code else 0)
            expected = said % line if said and "%d" in said else said
            with open(full, "w", encoding="utf-8") as f:
                f.write(original + code)
            result = run_check(root)
            with open(full, "w", encoding="utf-8") as f:
                f.write(original)
            if said is None and result.returncode != 0:
                failures.append("%s: %r is no fault, yet:\n%s" % (path, code, result.stderr))
            elif said is not None and (result.returncode != 1 or expected not in result.stderr):
                failures.append("%s: %r should say %r, said (status %d):\n%s" % (
                    path, code, expected, result.returncode, result.stderr))
    for f in failures:
        print("state_check_test: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
