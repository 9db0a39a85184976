#!/usr/bin/env bash
# End to end: the real program in a real SDL window under a private Xvfb, driven with XTEST
# input (xdotool) and files dropped by XDND (e2e_tools.py), checked from screenshots
# (ImageMagick's import).
#   run_e2e.sh PAGREL_BINARY E2E_FOLDER
# Exit status 0 passed, 1 failed, 77 skipped (only when Xvfb or xdotool is missing).
#
# Where to click comes from headless runs of the same start (PAGREL_BACKEND=headless with a
# script that dumps the window tree), so no layout is written down here.
set -uo pipefail

binary=$1
folder=$(cd "$2" && pwd)
root=$(cd "$folder/../.." && pwd)
fixture=$folder/fixture.txt
tools=$folder/e2e_tools.py

say() { echo "e2e: $*"; }
command -v Xvfb >/dev/null || { say "skipped: Xvfb is not installed (Debian package xvfb)"; exit 77; }
command -v xdotool >/dev/null || { say "skipped: xdotool is not installed"; exit 77; }
for tool in import convert python3; do
  command -v "$tool" >/dev/null || { say "FAIL: $tool is missing (scripts/deps installs it)"; exit 1; }
done
[[ -x "$binary" ]] || { say "FAIL: no program at $binary"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
passed=0
cleanup() {
  if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
  fi
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  if [[ $passed -eq 1 ]]; then rm -rf "$work"; else say "screenshots and logs kept in $work"; fi
}
trap cleanup EXIT

fail() {
  say "FAIL: $*"
  [[ -s "$work/app.err" ]] && { say "the program's stderr:"; cat "$work/app.err"; }
  exit 1
}
# ask WHAT ARGS...: one answer of e2e_tools.py into $answer, failing the test without one.
answer=""
ask() { answer=$(python3 "$tools" "$@" 2>&1) || fail "$answer"; }

export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
unset PAGREL_BACKEND PAGREL_SCRIPT PAGREL_SNAPSHOT PAGREL_SCREEN
export PAGREL_SCALE=1

# ---- places, from headless runs ------------------------------------------------------------

runs=0
headless() {   # headless FILE_ARGUMENT SCRIPT_LINES...: an empty FILE_ARGUMENT names no file
  local file=$1; shift
  runs=$((runs + 1))
  printf '%s\n' "$@" >"$work/script$runs.txt"
  PAGREL_BACKEND=headless PAGREL_SCRIPT="$work/script$runs.txt" PAGREL_PROFILE="$work/headless$runs.ini" \
    "$binary" -js ${file:+"$file"} >/dev/null 2>"$work/headless$runs.err"
  local status=$?
  [[ $status -eq 1 ]] || { cat "$work/headless$runs.err"; fail "headless run $runs ended with $status"; }
}

headless "$fixture" "dump $work/start.json" "snapshot $work/start.png"
ask menu-point "$work/start.json" Options; read -r options_x options_y <<<"$answer"
headless "$fixture" "click $options_x $options_y" "dump $work/options.json"
ask pulldown-point "$work/options.json" "Hex Display"; read -r hex_x hex_y <<<"$answer"
headless "$fixture" "click $options_x $options_y" "click $hex_x $hex_y" "dump $work/hex.json"
missing=$work/no-such-file.txt
headless "$missing" "dump $work/box.json" "snapshot $work/box.png" "key Enter" "dump $work/untitled.json"
second=$work/second.txt
{ echo "The second file, dropped on the window with the first."; seq -f "line %g of the second file" 80; } >"$second"
headless "" "drop $second" "snapshot $work/dropped.png" "dump $work/dropped.json" \
  "key PgDn" "snapshot $work/dropped-paged.png"

ask title "$work/start.json"; title=$answer
ask title "$work/untitled.json"; untitled=$answer
ask title "$work/dropped.json"; dropped_title=$answer
for picture in start box dropped dropped-paged; do
  convert "$work/$picture.png" -depth 8 "ppm:$work/$picture.ppm" || fail "cannot read the headless snapshot"
done
ask rect "$work/start.json" Pagrel; client_rect=$answer
ask vscroll-rect "$work/start.json"; bar_rect=$answer
ask rect "$work/box.json" "#dialog"; box_rect=$answer
ask host-point "$work/start.json" "$options_x" "$options_y"; read -r options_hx options_hy <<<"$answer"
ask host-point "$work/start.json" "$hex_x" "$hex_y"; read -r hex_hx hex_hy <<<"$answer"
read -r cl ct cw ch <<<"$client_rect"
say "title \"$title\"; client $client_rect; scroll bar $bar_rect; message box $box_rect"

# ---- the display ---------------------------------------------------------------------------

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
export SDL_VIDEODRIVER=x11

window=""
start() {   # start RUN [FILE_ARGUMENT]: the program in its window, focused
  : >"$work/app.err"
  PAGREL_PROFILE="$work/sdl$1.ini" "$binary" -js ${2:+"$2"} 2>"$work/app.err" &
  app_pid=$!
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" 2>/dev/null | head -1)
    [[ -n "$window" ]] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start-up"
    sleep 0.05
  done
  [[ -n "$window" ]] || fail "the program's window never became visible"
  xdotool windowfocus --sync "$window" || fail "cannot focus the window"
}

shots=0
shot=""
# Takes a screenshot once the picture has stopped changing.
settle() {
  local previous="" current
  for _ in $(seq 40); do
    shots=$((shots + 1))
    current="$work/shot$shots.ppm"
    import -window "$window" -depth 8 "ppm:$current" 2>>"$work/import.err" || fail "import failed"
    if [[ -n "$previous" ]] && cmp -s "$previous" "$current"; then break; fi
    previous=$current
    sleep 0.1
  done
  shot=$current
}

keys() {   # keys KEYSYM...: real key presses, checked for unknown names
  xdotool key --delay 20 "$@" 2>"$work/xdotool.err"
  [[ ! -s "$work/xdotool.err" ]] || fail "xdotool: $(cat "$work/xdotool.err")"
}

changed() {   # changed A B "L T W H": the count of pixels that differ in the area
  local l t w h
  read -r l t w h <<<"$3"
  ask differ "$1" "$2" "$l" "$t" "$w" "$h"
  echo "$answer"
}

title_is() {   # title_is EXPECTED: the host title, once the program has set it
  got=""
  for _ in $(seq 50); do
    got=$(xdotool getwindowname "$window" 2>/dev/null)
    [[ "$got" == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}

finish() {   # finish: a window manager's close ends the program through its close path
  ask wm-close "$window"
  for _ in $(seq 200); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the close request"
  wait "$app_pid"
  local status=$?
  app_pid=""
  [[ $status -eq 1 ]] || fail "exit status $status after closing the window, not 1"
}

# ---- a message box at start-up, closed with Enter ------------------------------------------

# The host window shows exactly the platform's screen: the headless picture of the same moment.
ask screen "$work/start.json"; whole=$answer

start 1 "$missing"
settle; with_box=$shot
n=$(changed "$work/box.ppm" "$with_box" "$whole")
(( n == 0 )) || fail "the window with the message box is not the headless picture ($n pixels differ)"
keys Return
settle; without_box=$shot
n=$(changed "$with_box" "$without_box" "$box_rect")
read -r _ _ bw bh <<<"$box_rect"
(( n > bw * bh / 10 )) || fail "the message box did not close ($n pixels changed)"
title_is "$untitled" || fail "title \"$got\" after the failed load, not \"$untitled\""
finish
say "message box shown as the headless run draws it, and closed; title \"$got\"; exit status 1"

# ---- the file: title, scrolling, the menu, hex display -------------------------------------

start 2 "$fixture"
[[ "$title" == "Pagrel - "*"FIXTURE.TXT" ]] || fail "the headless title \"$title\" does not name the file"
title_is "$title" || fail "title \"$got\", not \"$title\""
if command -v xprop >/dev/null; then
  icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON)
  # Width, height, then the pixels: some of them not transparent black.
  [[ "$icon" =~ ^_NET_WM_ICON\ =\ [1-9][0-9]*,\ [1-9][0-9]*,.*[1-9] ]] ||
    fail "no program icon on the window: $icon"
fi
settle; top=$shot
n=$(changed "$work/start.ppm" "$top" "$whole")
(( n == 0 )) || fail "the window at start is not the headless picture ($n pixels differ)"

keys Next
settle; paged=$shot
(( $(changed "$top" "$paged" "$client_rect") > 1000 )) || fail "PgDn did not scroll the text"
(( $(changed "$top" "$paged" "$bar_rect") > 20 )) || fail "PgDn did not move the scroll bar thumb"

xdotool mousemove --window "$window" $((cl + cw / 2)) $((ct + ch / 2)) click 5
settle; wheeled=$shot
(( $(changed "$paged" "$wheeled" "$client_rect") > 1000 )) || fail "the wheel did not scroll the text"
(( $(changed "$paged" "$wheeled" "$bar_rect") > 0 )) || fail "the wheel did not move the thumb"

keys ctrl+Home
settle; back=$shot
(( $(changed "$top" "$back" "$client_rect") == 0 )) || fail "Ctrl+Home did not return to the top"
(( $(changed "$top" "$back" "$bar_rect") == 0 )) || fail "the thumb did not return to the top"
say "PgDn, the wheel and Ctrl+Home scroll the text and move the thumb"

xdotool mousemove --window "$window" "$options_hx" "$options_hy" click 1
settle
sleep 0.6   # two clicks closer than SDL's double-click time would be one double-click
xdotool mousemove --window "$window" "$hex_hx" "$hex_hy" click 1
settle; hex=$shot
ask hex-pairs "$work/hex.json" "$hex"
say "Options > Hex Display: $answer"

finish
say "closed by the window manager's request; exit status 1"

# ---- files dropped from a file manager, and the window at a single pixel -------------------

# xdotool has no drag and drop; e2e_tools.py is the file manager's side of XDND.
[[ "$dropped_title" == "Pagrel - "*"SECOND.TXT" ]] || fail "the headless drop gave the title \"$dropped_title\""
start 3
title_is "$untitled" || fail "title \"$got\" with no file, not \"$untitled\""
ask xdnd-drop "$window" "$second" "$fixture"; protocol=$answer
title_is "$dropped_title" || fail "title \"$got\" after dropping two files, not \"$dropped_title\""
settle
n=$(changed "$work/dropped.ppm" "$shot" "$whole")
(( n == 0 )) || fail "the window after the drop is not the headless picture ($n pixels differ)"
say "two files dropped ($protocol): the first opens, title \"$got\""

read -r _ _ sw sh <<<"$whole"
(( $(changed "$work/dropped.ppm" "$work/dropped-paged.ppm" "$client_rect") > 1000 )) ||
  fail "PgDn does not scroll the second file in the headless run"
xdotool windowsize "$window" 1 1
sleep 0.3
keys Next
xdotool windowsize "$window" "$sw" "$sh"
settle
n=$(changed "$work/dropped-paged.ppm" "$shot" "$whole")
(( n == 0 )) || fail "after PgDn at 1x1 the window is not the headless picture ($n pixels differ)"
finish
say "sized to a single pixel, the program takes keys and draws the whole picture once it is back"
passed=1
say "passed"
