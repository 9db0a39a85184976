#!/usr/bin/env bash
# Keystroke to presented frame: PgDn in a maximised main frame of a 64 KB text file (prose in
# long lines, and source code in short ones), on a private Xvfb of each size, measured from outside (bench/frame_latency.py: XTEST key, X Damage reports).
# The earlier binary, when given, is measured the same way for a before-and-after; a bare X
# client that only writes and shows a page of rows (bench/x11/present_floor, built by bench/run)
# as the floor of what the display allows; and `xterm -e less` on the same file and display as
# the peer, where xterm is installed.
#   bench/keystroke_frame.sh [PAGREL_BINARY [EARLIER_BINARY]] [-- SIZE...]
# The binary defaults to build-release/pagrel (configure one with -DCMAKE_BUILD_TYPE=Release;
# a sanitizer build measures the sanitizers). Sizes default to 1024x768 2560x1600.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$root/build-release/pagrel
earlier=""
[[ $# -gt 0 && "$1" != "--" ]] && { binary=$1; shift; }
[[ $# -gt 0 && "$1" != "--" ]] && { earlier=$1; shift; }
[[ $# -gt 0 && "$1" == "--" ]] && shift
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1024x768 2560x1600)
presses=24      # measured presses a run
every=8         # back to the top after this many (the file has some ten pages at 2560x1600)

source "$root/bench/xvfb.sh" keystroke_frame
need_tools Xvfb xdotool xwininfo python3
[[ -x "$binary" ]] || { echo "keystroke_frame: no program at $binary" >&2; exit 1; }
export SDL_VIDEODRIVER=x11
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
unset PAGREL_BACKEND PAGREL_SCRIPT PAGREL_SNAPSHOT PAGREL_SCREEN PAGREL_DESKTOP PAGREL_SCALE

# 64 KB of prose in lines of 60 to 80 bytes, the same for every run.
python3 - "$work/page.txt" <<'PY'
import random, sys
random.seed(2024)
lines, size = [], 0
while size < 65535:
    words, n = [], 0
    limit = random.randint(60, 80)
    while True:
        w = "".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(1, 10)))
        if n + len(w) + 1 > limit:
            break
        words.append(w)
        n += len(w) + 1
    line = " ".join(words)
    lines.append(line)
    size += len(line) + 1
open(sys.argv[1], "w").write("\n".join(lines)[:65535])
PY

# 64 KB in the shape of source code: indented lines of 36 bytes on average, one in six empty,
# now and then one of a hundred.
python3 - "$work/code.txt" <<'PY'
import random, sys
random.seed(2025)
lines, size, depth = [], 0, 0
while size < 65535:
    if random.random() < 1 / 6:
        line = ""
    else:
        depth = max(0, min(4, depth + random.choice((-1, 0, 0, 1))))
        length = 100 if random.random() < 0.03 else random.randint(8, 50)
        body = "".join(random.choice("abcdefghijklmnopqrstuvwxyz_(); =") for _ in range(length))
        line = " " * (4 * depth) + body
    lines.append(line)
    size += len(line) + 1
open(sys.argv[1], "w").write("\n".join(lines)[:65535])
PY

stop() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  app_pid=""
}
window_of() {   # window_of NAME_PATTERN: the visible window of $app_pid so named
  local w=""
  for _ in $(seq 200); do
    w=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | head -1)
    [[ -n "$w" ]] && break
    sleep 0.05
  done
  [[ -n "$w" ]] || { echo "keystroke_frame: no window" >&2; exit 1; }
  echo "$w"
}
size_of() { xwininfo -id "$1" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'; }
wait_size() {   # wait_size WINDOW WxH
  for _ in $(seq 100); do [[ "$(size_of "$1")" == "$2" ]] && return 0; sleep 0.05; done
  echo "keystroke_frame: the window did not become $2 (it is $(size_of "$1"))" >&2
  exit 1
}

# pagrel BINARY WxH FILE [ENV...]: the median, least and most milliseconds of a PgDn, maximised.
pagrel() {
  local program=$1 size=$2 file=$3; shift 3
  env "$@" PAGREL_PROFILE="$work/OS2.INI" "$program" -js "$file" 2>"$work/stderr" &
  app_pid=$!
  local w
  w=$(window_of '^Pagrel')
  xdotool windowfocus --sync "$w"
  sleep 0.3
  xdotool key alt+F10
  [[ "$(size_of "$w")" == "$size" ]] || sleep 0.5
  # In one host window the window is the screen already; the frame inside it is maximised now.
  wait_size "$w" "$size"
  sleep 0.3
  python3 "$root/bench/frame_latency.py" "$w" Next "$presses" ctrl+Home "$every"
  stop
}

xterm_less() {   # xterm_less WxH FILE
  xterm -fa 'DejaVu Sans Mono' -fs 10 -geometry 80x24+0+0 -e less "$2" &
  app_pid=$!
  local w
  w=$(window_of '')
  xdotool windowsize "$w" "${1%x*}" "${1#*x}"
  wait_size "$w" "$1"
  xdotool windowfocus --sync "$w"
  sleep 0.5
  python3 "$root/bench/frame_latency.py" "$w" Next "$presses" g "$every"
  stop
}

# floor WxH WRITE: the median, least and most milliseconds of bench/x11/present_floor showing a
# page of prose as the default font sets it (rows of about 70 characters, 384 x 15 pixels, 18
# apart), each row its own rectangle, its pixels written first (WRITE 1) or not (0).
floor_binary=${PAGREL_FLOOR:-$root/build-bench/bench/present_floor}
floor() {
  local height=${1#*x}
  "$floor_binary" $(( (height - 100) / 18 )) 384 15 18 "$2" &
  app_pid=$!
  local w=""
  for _ in $(seq 200); do   # a bare client gives no process id to search by
    w=$(xdotool search --onlyvisible --name '^present floor$' 2>/dev/null | head -1)
    [[ -n "$w" ]] && break
    sleep 0.05
  done
  [[ -n "$w" ]] || { echo "keystroke_frame: no floor window" >&2; exit 1; }
  xdotool windowfocus --sync "$w"
  sleep 0.3
  python3 "$root/bench/frame_latency.py" "$w" Next "$presses"
  stop
}

echo "keystroke to presented frame, PgDn, maximised, ms: median (least-most) of $presses"
for size in "${sizes[@]}"; do
  start_display "$size"
  for text in prose code; do
    file=$work/page.txt
    [[ $text == code ]] && file=$work/code.txt
    read -r med lo hi <<<"$(pagrel "$binary" "$size" "$file")"
    echo "$size $text pagrel: $med ($lo-$hi)"
    if [[ -n "$earlier" ]]; then
      # A screen as large as the display at one pixel a pixel: an earlier build that drew its
      # desktop in one host window fills the display with it, as this one fills it with windows.
      read -r med lo hi <<<"$(pagrel "$earlier" "$size" "$file" PAGREL_SCREEN="$size" PAGREL_SCALE=1)"
      echo "$size $text earlier pagrel: $med ($lo-$hi)"
    fi
    if [[ $text == prose && -x "$floor_binary" ]]; then
      read -r med lo hi <<<"$(floor "$size" 1)"
      echo "$size prose floor, a bare X client writing and showing the rows: $med ($lo-$hi)"
      read -r med lo hi <<<"$(floor "$size" 0)"
      echo "$size prose floor, the rows shown without writing them: $med ($lo-$hi)"
    elif [[ $text == prose ]]; then
      echo "$size prose floor: skipped (no $floor_binary; bench/run builds it)"
    fi
    if command -v xterm >/dev/null && command -v less >/dev/null; then
      read -r med lo hi <<<"$(xterm_less "$size" "$file")"
      echo "$size $text xterm -e less: $med ($lo-$hi)"
    else
      echo "$size $text xterm -e less: skipped (xterm is not installed)"
    fi
  done
  stop_display
done
