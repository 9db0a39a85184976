#!/usr/bin/env bash
# Start-up cost of the real SDL back end under a private Xvfb: the time from launch to the first
# frame presented in the host window, and the peak memory, median of several runs.
#   bench/sdl_startup.sh [PAGREL_BINARY [RUNS]]
# The binary defaults to build-release/pagrel (configure one with -DCMAKE_BUILD_TYPE=Release;
# a sanitizer build measures the sanitizers). The file shown is the end-to-end fixture.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build-release/pagrel}
runs=${2:-7}
fixture=$root/tests/e2e/fixture.txt

for tool in Xvfb xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "sdl_startup: $tool is missing (scripts/deps)" >&2; exit 1; }
done
[[ -x "$binary" ]] || { echo "sdl_startup: no program at $binary" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || { echo "sdl_startup: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
export SDL_VIDEODRIVER=x11
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

frames=()
peaks=()
for run in $(seq "$runs"); do
  rm -f "$work/stderr" "$work/time"
  PAGREL_PROFILE="$work/OS2-$run.INI" PAGREL_REPORT_FIRST_FRAME=1 \
    /usr/bin/time -v -o "$work/time" "$binary" -js "$fixture" 2>"$work/stderr" &
  app_pid=$!
  for _ in $(seq 200); do grep -q '^first frame:' "$work/stderr" 2>/dev/null && break; sleep 0.05; done
  # The window exists once the first frame is out; closing it ends the program as a user would.
  kill -TERM "$(pgrep -P "$app_pid" | head -1)" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  frame=$(sed -n 's/^first frame: \([0-9]*\) ms$/\1/p' "$work/stderr" | head -1)
  peak=$(sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$work/time")
  if [[ -z "$frame" || -z "$peak" ]]; then
    echo "sdl_startup: run $run gave no first frame" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  frames+=("$frame")
  peaks+=("$peak")
done

echo "runs: $runs"
echo "first frame: $(printf '%s\n' "${frames[@]}" | median) ms (median; runs: ${frames[*]})"
peak_mb=$(printf '%s\n' "${peaks[@]}" | median | awk '{printf "%.1f", $1 / 1024}')
echo "peak memory: $peak_mb MB (median of the maximum resident set size)"
