#!/usr/bin/env bash
# How long the program stays after its window goes, closed the way a window manager closes it:
# on a bare Xvfb, under twm and under openbox (each skipped when not installed), the median of
# several runs, with the end-to-end fixture open. Prints one line each, "closing ...: N ms
# (target <= 100 ms)", or "closing ...: skipped (...)".
#   bench/close_time.sh [PAGREL_BINARY [RUNS]]
# The binary defaults to build-release/pagrel (a sanitizer build measures the sanitizers too).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build-release/pagrel}
runs=${2:-7}
fixture=$root/tests/e2e/fixture.txt

source "$root/bench/xvfb.sh" close_time
need_tools Xvfb xdotool python3
[[ -x "$binary" ]] || { echo "close_time: no program at $binary" >&2; exit 1; }
export SDL_VIDEODRIVER=x11
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
unset PAGREL_BACKEND PAGREL_SCRIPT PAGREL_SNAPSHOT PAGREL_SCREEN PAGREL_DESKTOP

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

wm_pid=""
stop_wm() {
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  wm_pid=""
}
trap 'stop_wm; bench_cleanup' EXIT

# One start, closed once its window is up: prints the milliseconds from the window's going to
# the process's end.
one_close() {
  PAGREL_PROFILE="$work/OS2.INI" "$binary" -js "$fixture" 2>"$work/stderr" &
  app_pid=$!
  local window=""
  for _ in $(seq 200); do
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Pagrel' 2>/dev/null | head -1 || true)
    [[ -n "$window" ]] && break
    sleep 0.02
  done
  [[ -n "$window" ]] || { echo "close_time: the window never became visible" >&2; cat "$work/stderr" >&2; exit 1; }
  sleep 0.3   # settled: framed and placed by the window manager
  python3 "$root/bench/close_time.py" "$app_pid" "$window" >"$work/close.txt" ||
    { cat "$work/stderr" >&2; exit 1; }
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  sed -n 's/.*ended \([0-9.]*\) ms after the window went$/\1/p' "$work/close.txt"
}

for manager in none twm openbox; do
  what="closing on a bare Xvfb"
  [[ "$manager" != none ]] && what="closing under $manager"
  if [[ "$manager" != none ]] && ! command -v "$manager" >/dev/null; then
    echo "$what: skipped ($manager is not installed; scripts/deps installs it)"
    continue
  fi
  start_display 1280x1024
  if [[ "$manager" != none ]]; then
    "$manager" >/dev/null 2>&1 &
    wm_pid=$!
    sleep 0.7
  fi
  one_close >/dev/null   # the font list made once, not counted
  times=()
  for _ in $(seq "$runs"); do times+=("$(one_close)"); done
  stop_wm
  stop_display
  echo "$what: $(printf '%s\n' "${times[@]}" | median) ms after the window went (target <= 100 ms; runs: ${times[*]})"
done
