#!/usr/bin/env bash
# Start-up cost of the headless program: from launch with a 64 KB file of prose on the command
# line until its queue is first idle (an empty script then closes the main window and the
# program ends), with its peak memory. Median of several runs, after one run that is not
# counted (it warms the file cache, writes the settings record of the first start and measures
# the fonts into the font list kept between runs). Then the first start after the fonts
# changed: the same with the font list measured afresh each time. Each figure is printed beside
# its target: the start at most 4 ms and 8 MB, the start that measures the fonts at most 15 ms.
#   bench/startup.sh [PAGREL_BINARY [RUNS]]
# The binary defaults to build-release/pagrel; configure a Release build for it (a Debug or
# sanitizer build measures those).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build-release/pagrel}
runs=${2:-15}

for tool in /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "startup: $tool is missing (scripts/deps)" >&2; exit 1; }
done
[[ -x "$binary" ]] || { echo "startup: no program at $binary" >&2; exit 1; }
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "startup: RUNS must be a positive number" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Lines of 60 to 80 bytes (about 70) of words of 1 to 10 letters, 65,535 bytes: all of it is read.
python3 - "$work/prose.txt" <<'EOF'
import random, sys
rng = random.Random(2024)
out, line, wrap = [], 0, rng.randint(60, 80)
size = 0
while size < 65535:
    word = "".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(1, 10)))
    if line and line + 1 + len(word) > wrap:
        out.append("\n"); size += 1; line = 0; wrap = rng.randint(60, 80)
    if line:
        out.append(" "); size += 1; line += 1
    out.append(word); size += len(word); line += len(word)
with open(sys.argv[1], "w") as f:
    f.write("".join(out)[:65535])
EOF
: >"$work/empty.script"
echo "dump $work/tree.json" >"$work/check.script"

export PAGREL_BACKEND=headless
export PAGREL_SCRIPT="$work/empty.script"
export PAGREL_PROFILE="$work/OS2.INI"
export PAGREL_DRIVES="C=$work"
export XDG_CACHE_HOME="$work/cache"
unset PAGREL_SNAPSHOT PAGREL_SCREEN
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}

# Each start is spawned straight from one Python process (posix_spawn: no shell, nothing else
# between), timed from just before the spawn until the wait returns. The peak memory comes from
# starts of their own through /usr/bin/time, untimed: a spawned child's maximum resident set
# counts the memory of the process it was spawned from, which Python's is not small enough for.
cat >"$work/starts.py" <<'EOF'
import os, shutil, sys, time
binary, work, runs, mode = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]

def spawn(argv):
    """Runs argv in the work folder, its output into files; exits on a failed start."""
    flags = os.O_WRONLY | os.O_CREAT | os.O_TRUNC
    actions = [(os.POSIX_SPAWN_OPEN, 1, os.path.join(work, "stdout"), flags, 0o644),
               (os.POSIX_SPAWN_OPEN, 2, os.path.join(work, "stderr"), flags, 0o644)]
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    end = time.perf_counter_ns()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.stderr.write(open(os.path.join(work, "stderr")).read())
        sys.exit("startup: the program ended with status %d" % os.waitstatus_to_exitcode(status))
    return (end - start) / 1e6

def peak_kb():
    out = os.path.join(work, "peak")
    spawn(["/usr/bin/time", "-f", "%M", "-o", out, binary, os.path.join(work, "prose.txt")])
    return int(open(out).read().split()[-1])

os.chdir(work)
for _ in range(runs):
    if mode == "cold":
        shutil.rmtree(os.environ["XDG_CACHE_HOME"], ignore_errors=True)
    ms = spawn([binary, os.path.join(work, "prose.txt")])
    if mode == "cold":
        shutil.rmtree(os.environ["XDG_CACHE_HOME"], ignore_errors=True)
    print("%.1f %d" % (ms, peak_kb()))
EOF

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
# starts RUNS warm|cold: one "milliseconds kilobytes" line a start.
starts() { python3 "$work/starts.py" "$binary" "$work" "$1" "$2"; }

# The uncounted run dumps the window tree once idle: the title must name the file.
PAGREL_SCRIPT="$work/check.script" starts 1 warm >/dev/null
grep -q '"windowList":\["Pagrel - C:\\\\PROSE.TXT"\]' "$work/tree.json" ||
  { echo "startup: the file was not loaded" >&2; exit 1; }
starts "$runs" warm >"$work/warm"
mapfile -t times < <(cut -d' ' -f1 "$work/warm")
mapfile -t peaks < <(cut -d' ' -f2 "$work/warm")

echo "runs: $runs (file of 65,535 bytes, headless, until the queue is first idle; spawned with no shell)"
echo "start-up: $(printf '%s\n' "${times[@]}" | median | awk '{printf "%.1f", $1}') ms (target <= 4 ms; median; runs: ${times[*]})"
echo "peak memory: $(printf '%s\n' "${peaks[@]}" | median | awk '{printf "%.1f", $1 / 1024}') MB (target <= 8 MB; median of the maximum resident set size)"

# The first start after the fonts changed: the list is measured again (fontconfig, every face's
# files opened) and written down.
starts "$(( (runs + 2) / 3 ))" cold >"$work/cold"
mapfile -t cold < <(cut -d' ' -f1 "$work/cold")
mapfile -t cold_peaks < <(cut -d' ' -f2 "$work/cold")
echo "start-up measuring the fonts afresh: $(printf '%s\n' "${cold[@]}" | median | awk '{printf "%.1f", $1}') ms" \
     "(target <= 15 ms; median of ${#cold[@]}), $(printf '%s\n' "${cold_peaks[@]}" | median | awk '{printf "%.1f", $1 / 1024}') MB peak"
