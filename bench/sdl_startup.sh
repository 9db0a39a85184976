#!/usr/bin/env bash
# Start-up cost of the real SDL back end under a private Xvfb: the time from launch to the first
# frame that shows the file's text, as the program reports it (PAGREL_REPORT_FIRST_FRAME), and
# the peak memory, median of several runs. Then the same against `xterm -e less` on the same
# file and display, runs interleaved and both timed from outside by bench/x11/x11_probe: from
# launch until text shows in the window, whose pixels are read again as soon as the X server
# answered the last look (the probe says how often that was). The ratios are printed with their
# targets (first text at most 0.6 times the peer's, peak memory at most 1.2 times); without
# xterm, or without the probe, the comparison is reported as skipped.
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

# Against xterm -e less: the time until text first shows, seen from outside by bench/x11/
# x11_probe, which reads the box again as soon as the X server has answered the last look, and
# peak memory. Both windows the size of Pagrel's main frame, both read through a box of the same
# size at the top of the area that shows the text.
if ! command -v xterm >/dev/null || ! command -v less >/dev/null; then
  echo "peer xterm -e less: skipped (xterm or less is not installed)"
  exit 0
fi
probe=$(dirname "$binary")/bench/x11_probe
if [[ ! -x "$probe" ]]; then
  echo "peer xterm -e less: skipped (no $probe: X11 development files missing at build time)"
  exit 0
fi
source "$root/bench/peers.sh"
pagrel_client "$binary" "$fixture" 1280x1024 >"$work/client" || exit 1
{ read -r cx cy cw ch && read -r fw fh; } <"$work/client"
xterm_cells "$probe" "$fw" "$fh" "$fixture" >"$work/cells" || exit 1
read -r cells tx ty <"$work/cells"
box_h=$(( ch < 120 ? ch : 120 ))

# Pagrel starts as it does every day, with the profile its first start wrote (a first start
# writes and flushes it, which the peer has no counterpart of).
cp "$work/OS2-1.INI" "$work/OS2-peer.INI"
field() { sed -n "s/^$2: \([0-9.]*\).*/\1/p" "$1"; }   # field FILE NAME
p_times=()
p_peaks=()
x_times=()
x_peaks=()
for run in $(seq "$runs"); do
  PAGREL_PROFILE="$work/OS2-peer.INI" "$probe" --settle 100 --box "$cx,$cy,$cw,$box_h" \
    -- "$binary" -js "$fixture" >"$work/pagrel.txt" 2>&1 ||
    { cat "$work/pagrel.txt" >&2; echo "sdl_startup: Pagrel showed no text" >&2; exit 1; }
  "$probe" --settle 100 --box "$tx,$ty,$cw,$box_h" -- xterm -geometry "$cells" -e less "$fixture" \
    >"$work/xterm.txt" 2>&1 ||
    { cat "$work/xterm.txt" >&2; echo "sdl_startup: xterm showed no text" >&2; exit 1; }
  p_times+=("$(field "$work/pagrel.txt" "first frame")")
  p_peaks+=("$(field "$work/pagrel.txt" "peak memory")")
  x_times+=("$(field "$work/xterm.txt" "first frame")")
  x_peaks+=("$(field "$work/xterm.txt" "peak memory")")
done
p_ms=$(printf '%s\n' "${p_times[@]}" | median)
x_ms=$(printf '%s\n' "${x_times[@]}" | median)
p_mb=$(printf '%s\n' "${p_peaks[@]}" | median)
x_mb=$(printf '%s\n' "${x_peaks[@]}" | median)
echo "windows: Pagrel $(sed -n 's/^window: //p' "$work/pagrel.txt"), xterm $(sed -n 's/^window: //p' "$work/xterm.txt");" \
     "text box $cw x $box_h; $(sed -n 's/^looks: //p' "$work/pagrel.txt") (Pagrel, last run)"
echo "first text, Pagrel: $p_ms ms (median; runs: ${p_times[*]})"
echo "first text, xterm -e less: $x_ms ms (median; runs: ${x_times[*]})"
echo "peak memory, Pagrel: $p_mb MB; xterm -e less: $x_mb MB"
awk -v p="$p_ms" -v x="$x_ms" 'BEGIN {r = p / x;
  printf "ratio of first text: %.2f (target at most 0.60: %s)\n", r, r <= 0.6 ? "met" : "not met"}'
awk -v p="$p_mb" -v x="$x_mb" 'BEGIN {r = p / x;
  printf "ratio of peak memory: %.2f (target at most 1.20: %s)\n", r, r <= 1.2 ? "met" : "not met"}'
