#!/usr/bin/env bash
# The Open dialog on a large folder, as a user meets it: the headless program started with a
# script that opens the dialog (Alt+F, O) on a folder of 1,000, 10,000 and 100,000 files (and a
# directory a thousand files), against `ls -1` and `ls -l` (LC_ALL=C) on the same folder. Whole
# processes, timed from outside from the moment each is started until it has ended (Pagrel's
# start, the listing and its end all count), and their peak memory; the programs taken in turn,
# the median of the runs. Before timing, one run a folder dumps the dialog and checks that every
# entry is listed, by the name and in the order the dialog gives. The targets are on the
# largest folder: on a small one Pagrel's own start (about 10 ms and 10 MB, the empty folder's
# line) outweighs the listing. And the cost of an entry, beyond what the empty folder takes,
# stays flat from 1,000 to 100,000 entries: the target is on 100,000 against 10,000, since the
# 1,000 files cost too little beside the start to be told apart from its noise (a millisecond,
# some pages), and that ratio is printed for reference.
#   bench/open_dialog.sh [PAGREL_BINARY [RUNS [EARLIER_BINARY]]]
# With an earlier build, it is timed in the same turns and its figures are printed after.
# Prints a line a figure: "what: VALUE (target <= TARGET; DETAIL)" or "(for reference; ...)".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build-release/pagrel}
runs=${2:-7}
earlier=${3:-}

for tool in python3 ls /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "open dialog: $tool is missing (scripts/deps)" >&2; exit 1; }
done
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
[[ -x "$binary" ]] || { echo "open dialog: no program at $binary" >&2; exit 1; }
binary=$(absolute "$binary")
if [[ -n "$earlier" ]]; then
  [[ -x "$earlier" ]] || { echo "open dialog: no program at $earlier" >&2; exit 1; }
  earlier=$(absolute "$earlier")
fi
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "open dialog: RUNS must be a positive number" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export PAGREL_BACKEND=headless
export PAGREL_PROFILE="$work/OS2.INI"
unset PAGREL_SNAPSHOT PAGREL_SCREEN PAGREL_SCRIPT PAGREL_DRIVES
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}

python3 - "$work" "$binary" "$runs" "$earlier" <<'EOF'
import json, os, random, shutil, sys, time

work, binary, runs, earlier = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
sizes = (1000, 10000, 100000)

# Names of 4 to 20 letters, digits, '-' and '_' in both cases, with and without an extension:
# unique without regard to case, so that each is listed as the host spells it.
rng = random.Random(2024)
alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"
def make_folder(path, files):
    os.makedirs(path)
    seen, names = set(), []
    while len(names) < files:
        name = "".join(rng.choice(alphabet) for _ in range(rng.randint(4, 20)))
        name += rng.choice((".txt", ".c", ".log", ".md", ".tar.gz", ""))
        if name.lower() in seen:
            continue
        seen.add(name.lower())
        names.append(name)
    for name in names:
        open(os.path.join(path, name), "w").close()
    dirs = ["Dir%03d" % i for i in range(files // 1000)]
    for d in dirs:
        os.mkdir(os.path.join(path, d))
    return names, dirs

# The dialog's order: ascending without regard to case (capitals folded to small letters),
# names the same but for case in byte order.
def dialog_order(names):
    return sorted(names, key=lambda n: (n.lower().encode(), n.encode()))

folders, expected = {}, {}
for n in (0,) + sizes:
    folders[n] = os.path.join(work, "f%d" % n)
    expected[n] = make_folder(folders[n], n)

def write(path, text):
    with open(path, "w") as f:
        f.write(text)
write(os.path.join(work, "open.script"), "key Alt+f\nkey o\n")
write(os.path.join(work, "check.script"), "key Alt+f\nkey o\ndump %s/tree.json\n" % work)

# One whole process, timed from its spawn until it has been reaped: seconds. posix_spawn starts
# it without copying this process (whose copying would be timed, and whose memory would count
# as the child's peak).
def run_time(argv, env):
    with open(os.devnull, "wb") as null:
        actions = [(os.POSIX_SPAWN_DUP2, null.fileno(), 1), (os.POSIX_SPAWN_DUP2, null.fileno(), 2)]
        path = argv[0] if "/" in argv[0] else shutil.which(argv[0])
        start = time.perf_counter_ns()
        pid = os.posix_spawn(path, argv, env, file_actions=actions)
        _, status = os.waitpid(pid, 0)
        end = time.perf_counter_ns()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("open dialog: %s ended with status %d" % (argv[0], os.waitstatus_to_exitcode(status)))
    return (end - start) / 1e9

# Its peak memory, kilobytes, as /usr/bin/time reports it (a small process, so that nothing of
# its own counts in the child's peak).
def run_peak(argv, env):
    out = os.path.join(work, "peak")
    run_time(["/usr/bin/time", "-f", "%M", "-o", out] + argv, env)
    with open(out) as f:
        return int(f.read().split()[-1])

# Each build keeps a font list of its own: one build finds another's out of date and measures
# the fonts again.
def pagrel_env(n, script, program):
    env = dict(os.environ)
    env["PAGREL_DRIVES"] = "C=" + folders[n]
    env["PAGREL_SCRIPT"] = os.path.join(work, script)
    env["XDG_CACHE_HOME"] = os.path.join(work, "cache-%d" % (program == earlier))
    return env
ls_env = dict(os.environ, LC_ALL="C")

def lists_of(tree):
    found = {}
    def walk(w):
        if "items" in w:
            found[w["id"]] = w["items"]
        for c in w.get("children", []):
            walk(c)
    for w in tree["windows"]:
        walk(w)
    return found

pagrels = {"pagrel": binary}
if earlier:
    pagrels["earlier"] = earlier
# Every entry listed, in the dialog's order; the first run also measures the fonts.
for program in pagrels.values():
    for n in (0,) + sizes:
        run_time([program, "-js"], pagrel_env(n, "check.script", program))
        with open(os.path.join(work, "tree.json")) as f:
            lists = lists_of(json.load(f))
        files, dirs = expected[n]
        if lists.get(102) != dialog_order(files) or lists.get(101) != dialog_order(dirs):
            sys.exit("open dialog: %s does not list the folder of %d files as it is" % (program, n))

programs = {name: (lambda n, p=program: ([p, "-js"], pagrel_env(n, "open.script", p)))
            for name, program in pagrels.items()}
programs["ls -1"] = lambda n: (["ls", "-1", folders[n]], ls_env)
programs["ls -l"] = lambda n: (["ls", "-l", folders[n]], ls_env)
seconds = {(p, n): [] for p in programs for n in (0,) + sizes}
peaks = {(p, n): [] for p in programs for n in (0,) + sizes}
order = list(programs)
for r in range(runs):
    turn = order[r % len(order):] + order[:r % len(order)]
    for n in (0,) + sizes:
        for p in turn:
            seconds[(p, n)].append(run_time(*programs[p](n)))
        for p in turn:
            peaks[(p, n)].append(run_peak(*programs[p](n)))

def median(values):
    v = sorted(values)
    k = len(v)
    return v[k // 2] if k % 2 else (v[k // 2 - 1] + v[k // 2]) / 2

t = {key: median(v) for key, v in seconds.items()}
m = {key: median(v) / 1024 for key, v in peaks.items()}

# A figure that could not be measured (None) is printed as skipped, never as met.
def figure(what, value, target, detail):
    kind = "target <= %s" % target if target else "for reference"
    if value is None:
        print("%s: skipped (%s; %s)" % (what, kind, detail))
    else:
        print("%s: %.2f (%s; %s)" % (what, value, kind, detail))

def count(n):
    return format(n, ",")

# An entry's cost beyond the empty folder's: microseconds and bytes.
def per_entry(p, n):
    return (1e6 * (t[(p, n)] - t[(p, 0)]) / n, 1024 * 1024 * (m[(p, n)] - m[(p, 0)]) / n)

print("runs: %d of each, taken in turn; medians" % runs)
for p in pagrels:
    mine = p == "pagrel"
    who = "" if mine else " (earlier build)"
    print("Open dialog%s on the empty folder: %.1f ms, %.1f MB" % (who, 1000 * t[(p, 0)], m[(p, 0)]))
    for n in sizes:
        targeted = mine and n == sizes[-1]
        what = "Open dialog%s on %s files" % (who, count(n))
        figure(what + ", time: Pagrel / ls -1", t[(p, n)] / t[("ls -1", n)],
               "1.5" if targeted else "", "%.1f ms / %.1f ms" % (1000 * t[(p, n)], 1000 * t[("ls -1", n)]))
        figure(what + ", peak memory: Pagrel / ls -l", m[(p, n)] / m[("ls -l", n)],
               "1.0" if targeted else "", "%.1f MB / %.1f MB" % (m[(p, n)], m[("ls -l", n)]))
    big_us, big_b = per_entry(p, sizes[-1])
    for n in sizes[:-1]:
        us, b = per_entry(p, n)
        what = "Open dialog%s cost per entry, %s / %s files" % (who, count(sizes[-1]), count(n))
        targeted = mine and n == sizes[-2]
        # Where the smaller folder's cost is lost in the noise of the start, there is no ratio.
        noise = "the smaller folder cost less than the start's own noise"
        figure(what + ", time", big_us / us if us > 0 else None, "1.5" if targeted else "",
               "%.2f us / %.2f us" % (big_us, us) if us > 0 else noise)
        figure(what + ", memory", big_b / b if b > 0 else None, "1.5" if targeted else "",
               "%.0f bytes / %.0f bytes" % (big_b, b) if b > 0 else noise)
EOF
