#!/usr/bin/env bash
# Start-up cost of the real SDL back end under a private Xvfb: the time from launch to the first
# frame presented in the host window, and the peak memory, median of several runs. Then the
# same against `xterm -e less` on the same file and display, runs interleaved and both timed
# from outside: from launch until text shows on the screen, which is polled every half
# millisecond. The ratios are printed with their targets (first text at most 0.6 times the
# peer's, peak memory at most 1.2 times); without xterm the comparison is reported as skipped.
#   bench/sdl_startup.sh [PAGREL_BINARY [RUNS]]
# The binary defaults to build-release/pagrel (configure one with -DCMAKE_BUILD_TYPE=Release;
# a sanitizer build measures the sanitizers). The file shown is the end-to-end fixture.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build-release/pagrel}
runs=${2:-7}
fixture=$root/tests/e2e/fixture.txt

source "$root/bench/xvfb.sh" sdl_startup
need_tools Xvfb xdotool /usr/bin/time python3
[[ -x "$binary" ]] || { echo "sdl_startup: no program at $binary" >&2; exit 1; }

start_display 1280x1024
export SDL_VIDEODRIVER=x11
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
# The font list is measured by the run that is not counted and read back by the others.
export XDG_CACHE_HOME="$work/cache"

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# One start until the first frame is reported, then closed: prints "milliseconds kilobytes".
one_run() {
  local name=$1
  rm -f "$work/stderr" "$work/time"
  PAGREL_PROFILE="$work/OS2-$name.INI" PAGREL_REPORT_FIRST_FRAME=1 \
    /usr/bin/time -v -o "$work/time" "$binary" -js "$fixture" 2>"$work/stderr" &
  app_pid=$!
  for _ in $(seq 200); do grep -q "^pagrel: first frame:" "$work/stderr" 2>/dev/null && break; sleep 0.05; done
  # The window exists once the first frame is out; closing it ends the program as a user would.
  kill -TERM "$(pgrep -P "$app_pid" | head -1)" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  local frame peak
  frame=$(sed -n 's/^pagrel: first frame: \([0-9.]*\) ms$/\1/p' "$work/stderr" | head -1)
  peak=$(sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$work/time")
  if [[ -z "$frame" || -z "$peak" ]]; then
    echo "sdl_startup: run $name gave no first frame" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  echo "$frame $peak"
}

one_run warm >/dev/null
frames=()
peaks=()
for run in $(seq "$runs"); do
  read -r frame peak < <(one_run "$run")
  frames+=("$frame")
  peaks+=("$peak")
done

echo "runs: $runs (each a first start: its profile is new, and written and flushed to disk)"
echo "first frame: $(printf '%s\n' "${frames[@]}" | median) ms (median; runs: ${frames[*]})"
peak_mb=$(printf '%s\n' "${peaks[@]}" | median | awk '{printf "%.1f", $1 / 1024}')
echo "peak memory: $peak_mb MB (median of the maximum resident set size)"

# Against xterm -e less: the time until text first shows, seen from outside, and peak memory.
if ! command -v xterm >/dev/null || ! command -v less >/dev/null; then
  echo "peer xterm -e less: skipped (xterm or less is not installed)"
  exit 0
fi
# Launches a command, polls a rectangle of the screen until it holds text (one colour over a
# quarter of it and a second one over at least 50 pixels) and prints the milliseconds; then
# ends the program that /usr/bin/time runs (its child), so that time reports its peak.
cat >"$work/first_text.py" <<'PYTHON'
import ctypes, ctypes.util, os, signal, subprocess, sys, time
x, y, w, h = (int(v) for v in sys.argv[1:5])
command = sys.argv[5:]
xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XGetImage.restype = ctypes.c_void_p
xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xlib.XDestroyImage.argtypes = [ctypes.c_void_p]

class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p)]

display = xlib.XOpenDisplay(None)
root = xlib.XDefaultRootWindow(display)

def has_text():
    image = xlib.XGetImage(display, root, x, y, w, h, 0xFFFFFFFF, 2)  # ZPixmap
    pixels = ctypes.string_at(Image.from_address(image).data, w * h * 4)
    xlib.XDestroyImage(image)
    counts = {}
    for i in range(0, len(pixels), 4):
        key = pixels[i:i + 3]
        counts[key] = counts.get(key, 0) + 1
    big = sorted(counts.values(), reverse=True)
    return len(big) >= 2 and big[0] >= w * h // 4 and big[1] >= 50

start = time.monotonic()
proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
found = None
while time.monotonic() - start < 10 and proc.poll() is None:
    if has_text():
        found = (time.monotonic() - start) * 1000
        break
    time.sleep(0.0005)
print("none" if found is None else f"{found:.1f}", flush=True)
time.sleep(0.2)
try:
    with open(f"/proc/{proc.pid}/task/{proc.pid}/children") as f:
        for child in f.read().split():
            os.kill(int(child), signal.SIGTERM)
except OSError:
    proc.terminate()
proc.wait()
PYTHON

# Where each shows its first text on the 1280 x 1024 display: xterm at the top-left corner,
# Pagrel in its main frame as a fresh profile places it, below the title and menu bars. Pagrel
# starts as it does every day, with the profile its first start wrote (a first start writes
# and flushes it, which the peer has no counterpart of).
cp "$work/OS2-1.INI" "$work/OS2-peer.INI"
xterm_box=(8 8 300 40)
pagrel_box=(352 268 240 30)
p_times=()
p_peaks=()
x_times=()
x_peaks=()
for run in $(seq "$runs"); do
  rm -f "$work/time"
  t=$(PAGREL_PROFILE="$work/OS2-peer.INI" python3 "$work/first_text.py" "${pagrel_box[@]}" \
        /usr/bin/time -f '%M' -o "$work/time" "$binary" -js "$fixture")
  p_times+=("$t")
  p_peaks+=("$(tail -n 1 "$work/time")")
  rm -f "$work/time"
  t=$(python3 "$work/first_text.py" "${xterm_box[@]}" /usr/bin/time -f '%M' -o "$work/time" \
        xterm -geometry 80x24+0+0 -e less "$fixture")
  x_times+=("$t")
  x_peaks+=("$(tail -n 1 "$work/time")")
done
for t in "${p_times[@]}" "${x_times[@]}"; do
  [[ "$t" != none ]] || { echo "sdl_startup: a run showed no text" >&2; exit 1; }
done
p_ms=$(printf '%s\n' "${p_times[@]}" | median)
x_ms=$(printf '%s\n' "${x_times[@]}" | median)
p_kb=$(printf '%s\n' "${p_peaks[@]}" | median)
x_kb=$(printf '%s\n' "${x_peaks[@]}" | median)
echo "first text, Pagrel: $p_ms ms (median; runs: ${p_times[*]})"
echo "first text, xterm -e less: $x_ms ms (median; runs: ${x_times[*]})"
awk -v p="$p_kb" -v x="$x_kb" \
  'BEGIN {printf "peak memory, Pagrel: %.1f MB; xterm -e less: %.1f MB\n", p / 1024, x / 1024}'
awk -v p="$p_ms" -v x="$x_ms" 'BEGIN {r = p / x;
  printf "ratio of first text: %.2f (target at most 0.60: %s)\n", r, r <= 0.6 ? "met" : "not met"}'
awk -v p="$p_kb" -v x="$x_kb" 'BEGIN {r = p / x;
  printf "ratio of peak memory: %.2f (target at most 1.20: %s)\n", r, r <= 1.2 ? "met" : "not met"}'
