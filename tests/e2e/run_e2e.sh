#!/usr/bin/env bash
# End to end: the real program under a private Xvfb, driven with XTEST input (xdotool) and files
# dropped by XDND (e2e_tools.py), checked from screenshots (ImageMagick's import), in both ways of
# showing it: the desktop in one host window (PAGREL_DESKTOP=window), and every top-level window a
# host window of its own, with no window manager (windows are where they are asked to be) and
# under twm when it is installed.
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
for tool in import convert python3 xwininfo xprop; do
  command -v "$tool" >/dev/null || { say "FAIL: $tool is missing (scripts/deps installs it)"; exit 1; }
done
[[ -x "$binary" ]] || { say "FAIL: no program at $binary"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
twm_pid=""
passed=0
stop() {   # stop PID: ends a process of this test and waits for it
  if [[ -n "$1" ]] && kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
  fi
}
cleanup() {
  stop "$app_pid"
  stop "$twm_pid"
  stop "$xvfb_pid"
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
# PAGREL_BACKEND stays: it names the back end under test (x11 or sdl; unset, the default).
unset PAGREL_SCRIPT PAGREL_SNAPSHOT PAGREL_SCREEN PAGREL_DESKTOP
export PAGREL_SCALE=1
# The host display; with windows on the host desktop the platform's screen is all of it.
host_width=1920
host_height=1200

# ---- places, from headless runs ------------------------------------------------------------

runs=0
headless_screen=1024x768
headless() {   # headless FILE_ARGUMENT SCRIPT_LINES...: on a screen of $headless_screen; an empty
               # FILE_ARGUMENT names no file
  local file=$1; shift
  runs=$((runs + 1))
  printf '%s\n' "$@" >"$work/script$runs.txt"
  PAGREL_BACKEND=headless PAGREL_SCRIPT="$work/script$runs.txt" PAGREL_PROFILE="$work/headless$runs.ini" \
    PAGREL_SCREEN=$headless_screen "$binary" -js ${file:+"$file"} >/dev/null 2>"$work/headless$runs.err"
  local status=$?
  [[ $status -eq 0 ]] || { cat "$work/headless$runs.err"; fail "headless run $runs ended with $status"; }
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

# The same starts on a screen of the host display's size, for the windows on the host desktop.
headless_screen=${host_width}x${host_height}
headless "$fixture" "dump $work/h-start.json" "snapshot $work/h-start.png"
ask menu-point "$work/h-start.json" Options; read -r h_options_x h_options_y <<<"$answer"
headless "$fixture" "click $h_options_x $h_options_y" "dump $work/h-options.json"
headless "$missing" "dump $work/h-box.json" "snapshot $work/h-box.png"
convert "$work/h-start.png" -depth 8 "ppm:$work/h-start.ppm" || fail "cannot read the headless snapshot"
convert "$work/h-box.png" -depth 8 "ppm:$work/h-box.ppm" || fail "cannot read the headless snapshot"
ask rect "$work/h-start.json" "#frame"; h_frame=$answer
ask rect "$work/h-options.json" "#pulldown"; h_pulldown=$answer
ask rect "$work/h-box.json" "#dialog"; h_box=$answer
ask host-point "$work/h-start.json" "$h_options_x" "$h_options_y"; h_options=$answer
ask spot "$work/h-start.json" "#titlebar" 0.3 0.5; h_title_spot=$answer
ask spot "$work/h-start.json" "#minmax" 0.25 0.5; h_minimise_spot=$answer
say "on the host desktop: frame $h_frame, pull-down $h_pulldown, message box $h_box"

# ---- the display ---------------------------------------------------------------------------

start_display() {   # start_display: a private Xvfb of the host display's size
  Xvfb -displayfd 3 -screen 0 ${host_width}x${host_height}x24 -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  [[ -s "$work/display" ]] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$work/display")"
  rm -f "$work/display"
}
start_display
export SDL_VIDEODRIVER=x11

window=""
start() {   # start RUN [FILE_ARGUMENT]: the program, its main frame's window (or the desktop's)
            # in $window, focused
  : >"$work/app.err"
  PAGREL_PROFILE="$work/sdl$1.ini" "$binary" -js ${2:+"$2"} 2>"$work/app.err" &
  app_pid=$!
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Pagrel' 2>/dev/null | head -1)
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
  [[ $status -eq 0 ]] || fail "exit status $status after closing the window, not 0"
}

# ==== the desktop in one host window ========================================================
export PAGREL_DESKTOP=window PAGREL_SCREEN=1024x768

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
say "message box shown as the headless run draws it, and closed; title \"$got\"; exit status 0"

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

# ---- the screen follows the host window ----------------------------------------------------

# Resized, the window shows the whole desktop: the screen is the window's size, the corners are
# the desktop's, and the frame keeps its distance from the top, moved left only as far as it must
# to stay on the screen.
ask screen "$work/start.json"; read -r _ _ screen_w screen_h <<<"$answer"
desktop=$(python3 "$tools" pixel "$top" $((screen_w - 1)) $((screen_h - 1)))
ask rect "$work/start.json" "#titlebar"; read -r tl tt _ _ <<<"$answer"
ask rect "$work/start.json" "#frame"; read -r wl _ ww _ <<<"$answer"
start_left=$wl
xdotool windowmove "$window" 0 0
for size in "800 600" "1600 1000"; do
  read -r rw rh <<<"$size"
  xdotool windowsize "$window" "$rw" "$rh"
  for _ in $(seq 50); do
    settle
    [[ "$(python3 "$tools" size "$shot")" == "$rw $rh" ]] && break
  done
  [[ "$(python3 "$tools" size "$shot")" == "$rw $rh" ]] || fail "the window did not become $rw x $rh"
  for corner in "0 $((rh - 1))" "$((rw - 1)) $((rh - 1))" "$((rw - 1)) 0"; do
    got=$(python3 "$tools" pixel "$shot" $corner)
    [[ "$got" == "$desktop" ]] || fail "at $rw x $rh the corner $corner is $got, not the desktop's $desktop"
  done
  (( wl + ww > rw )) && wl=$((rw - ww))
  n=$(python3 "$tools" differ "$top" "$shot" "$tl" "$tt" 100 20 $((tl - start_left + wl)) "$tt")
  (( n == 0 )) || fail "at $rw x $rh the title bar moved ($n pixels differ)"
done
say "resized to 800 x 600 and 1600 x 1000, the window shows the whole desktop"

finish
say "closed by the window manager's request; exit status 0"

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

# At a single pixel the screen is one pixel: the frame, kept reachable, ends at the top-left
# corner, and is there when the window is its first size again, drawn whole.
read -r _ _ sw sh <<<"$whole"
(( $(changed "$work/dropped.ppm" "$work/dropped-paged.ppm" "$client_rect") > 1000 )) ||
  fail "PgDn does not scroll the second file in the headless run"
ask rect "$work/dropped.json" "#frame"; read -r dl dt dw dh <<<"$answer"
xdotool windowsize "$window" 1 1
sleep 0.3
keys Next
xdotool windowsize "$window" "$sw" "$sh"
settle
n=$(python3 "$tools" differ "$work/dropped-paged.ppm" "$shot" "$dl" "$dt" "$dw" "$dh" 0 0)
(( n == 0 )) || fail "after PgDn at 1x1 the frame is not the headless picture ($n pixels differ)"
finish
say "sized to a single pixel, the program takes keys and draws the whole frame once it is back"

# ==== windows of the host desktop ===========================================================
unset PAGREL_DESKTOP PAGREL_SCREEN

visible_windows() {   # the program's visible host windows, one id a line
  xdotool search --all --onlyvisible --pid "$app_pid" 2>/dev/null
}
geometry() {   # geometry WINDOW: "left top width height" of the window's pixels on the screen
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
other_window() {   # other_window: waits for a visible window besides $window; sets $other
  other=""
  for _ in $(seq 100); do
    other=$(visible_windows | grep -vx "$window" | head -1)
    [[ -n "$other" ]] && return 0
    sleep 0.05
  done
  return 1
}
alone() {   # alone: waits until $window is the only visible window
  for _ in $(seq 100); do
    [[ "$(visible_windows)" == "$window" ]] && return 0
    sleep 0.05
  done
  return 1
}
root_shot() {   # root_shot: the whole display, into $shot
  shots=$((shots + 1))
  shot="$work/shot$shots.ppm"
  import -window root -depth 8 "ppm:$shot" 2>>"$work/import.err" || fail "import failed"
}

start h1 "$fixture"
[[ "$(visible_windows)" == "$window" ]] || fail "more than the main frame at start: $(visible_windows)"
g=$(geometry "$window")
[[ "$g" == "$h_frame" ]] || fail "the main frame's window is at $g, not at $h_frame"
settle
read -r fl ft fw fh <<<"$h_frame"
n=$(python3 "$tools" differ "$shot" "$work/h-start.ppm" 0 0 "$fw" "$fh" "$fl" "$ft")
(( n == 0 )) || fail "the main frame's window is not the headless frame ($n pixels differ)"
root_shot
n=$(python3 "$tools" pixel "$shot" 5 5)
[[ "$n" == "000000" ]] || fail "the desktop is drawn on the host (pixel 5,5 is $n)"
say "the main frame alone, its own host window at $g, drawn as the headless run draws it"

# A pull-down is a window of its own under the menu bar, opened by the mouse or from the
# keyboard, and it stays open once the keyboard has settled on the frame again.
options_pulldown() {   # options_pulldown HOW: checks the pull-down HOW opened, then closes it
  other_window || fail "$1 did not open the Options pull-down"
  sleep 0.5
  other_window || fail "the pull-down $1 opened closed again"
  g=$(geometry "$other")
  [[ "$g" == "$h_pulldown" ]] || fail "the pull-down $1 opened is at $g, not at $h_pulldown"
  keys Escape Escape
  alone || fail "the pull-down's window stayed after Esc"
  say "$1 opened the Options pull-down, its own window at $g"
}
read -r ox oy <<<"$h_options"
xdotool mousemove "$ox" "$oy" click 1
options_pulldown "a click"
keys alt+o
options_pulldown "Alt+O"

# Dragging the title bar moves the host window with the frame.
drag_title() {   # drag_title X Y LEFT TOP [WHERE]: from X,Y by 100,50; the window was at LEFT,TOP
  sleep 0.6   # not a double click with the click before
  xdotool mousemove "$1" "$2" mousedown 1
  for step in 1 2; do xdotool mousemove $(($1 + 50 * step)) $(($2 + 25 * step)); sleep 0.03; done
  xdotool mouseup 1
  want="$(($3 + 100)) $(($4 + 50)) $fw $fh"
  for _ in $(seq 50); do g=$(geometry "$window"); [[ "$g" == "$want" ]] && break; sleep 0.05; done
  [[ "$g" == "$want" ]] || fail "${5:-}dragging the title bar by 100,50 left the window at $g, not $want"
}
read -r sx sy <<<"$h_title_spot"
drag_title "$sx" "$sy" "$fl" "$ft"
say "dragging the title bar by 100,50 moved the window to $g"

# Minimised without a window manager, the frame's window goes and its icon stands in for it.
read -r mx my <<<"$h_minimise_spot"
xdotool mousemove $((mx + 100)) $((my + 50)) click 1
other_window || fail "minimising showed no icon"
for _ in $(seq 50); do [[ -z "$(visible_windows | grep -x "$window")" ]] && break; sleep 0.05; done
[[ -z "$(visible_windows | grep -x "$window")" ]] || fail "the minimised frame's window is still shown"
read -r il it iw ih <<<"$(geometry "$other")"
(( il < 50 && it + ih > host_height - 50 )) || fail "the icon is at $il,$it, not at the bottom left"
icon=$other
sleep 0.6
xdotool mousemove $((il + iw / 2)) $((it + 10)) click --repeat 2 --delay 80 1
for _ in $(seq 50); do [[ "$(visible_windows)" == "$window" ]] && break; sleep 0.05; done
[[ "$(visible_windows)" == "$window" ]] || fail "a double click on the icon did not restore the frame"
g=$(geometry "$window")
[[ "$g" == "$want" ]] || fail "the restored frame's window is at $g, not $want"
say "minimised: the window went, the icon came at $il,$it; restored by a double click"
finish
say "closed by the window manager's request; exit status 0"

# A message box at start-up is a window of its own on top, and takes Enter.
start h2 "$missing"
other_window || fail "the message box is not a window of its own"
g=$(geometry "$other")
[[ "$g" == "$h_box" ]] || fail "the message box's window is at $g, not at $h_box"
read -r bl bt bw bh <<<"$h_box"
root_shot
n=$(python3 "$tools" differ "$shot" "$work/h-box.ppm" "$bl" "$bt" "$bw" "$bh")
(( n == 0 )) || fail "the message box is not on top as the headless run draws it ($n pixels differ)"
keys Return
alone || fail "Enter did not close the message box"
finish
say "the message box was its own window at $g, on top, and Enter closed it"

# With no window manager to give the keyboard to the window clicked, the keyboard follows the
# user's clicks: into the program, out to another program's window (an xterm beside it), and
# when the program ends it is left to the window under the pointer, not to no window at all.
command -v xterm >/dev/null || fail "xterm is missing (scripts/deps installs it)"
typed=$work/typed.txt
: >"$typed"
xterm -geometry 30x5+1500+1000 -e sh -c "cat >'$typed'" 2>/dev/null &
xterm_pid=$!
xterm_window=""
for _ in $(seq 100); do
  xterm_window=$(xdotool search --all --onlyvisible --pid "$xterm_pid" 2>/dev/null | head -1)
  [[ -n "$xterm_window" ]] && break
  sleep 0.05
done
[[ -n "$xterm_window" ]] || fail "the xterm beside the program never became visible"
read -r xl xt xw xh <<<"$(geometry "$xterm_window")"
typed_is() {   # typed_is TEXT: the xterm has received the lines TEXT
  for _ in $(seq 50); do [[ "$(cat "$typed")" == "$1" ]] && return 0; sleep 0.1; done
  return 1
}
start h3 "$fixture"
settle; at_top=$shot
# As a user starts it: the keyboard where the server has it (start gave it to the program).
ask keys-follow-pointer
into_program() {   # into_program: a click into the program's frame, apart from any click before
  sleep 0.6
  xdotool mousemove $((fl + fw / 2)) $((ft + fh / 2)) click 1
}
into_program
keys Next
settle; paged=$shot
cmp -s "$at_top" "$paged" && fail "after a click into the program PgDn did not reach it"
xdotool mousemove $((xl + xw / 2)) $((xt + xh / 2)) click 1
xdotool type --delay 20 "clicked" && keys Return
typed_is "clicked" || fail "keys typed into the xterm clicked went elsewhere (it got \"$(cat "$typed")\")"
into_program
keys Prior
settle
cmp -s "$at_top" "$shot" || fail "after a click back into the program PgUp did not reach it"
finish
xdotool mousemove $((xl + xw / 2)) $((xt + xh / 2))
xdotool type --delay 20 "after" && keys Return
typed_is "clicked
after" || fail "after the program ended the keys went nowhere (the xterm got \"$(cat "$typed")\")"
stop "$xterm_pid"
say "without a window manager the keyboard followed a click into an xterm, and was left to it"

# ==== under a window manager =================================================================

if command -v twm >/dev/null; then
  stop "$xvfb_pid"
  start_display
  twm >/dev/null 2>"$work/twm.err" &
  twm_pid=$!
  sleep 0.5
  kill -0 "$twm_pid" 2>/dev/null || fail "twm did not start: $(cat "$work/twm.err")"

  # The window manager frames the windows; the program's windows are where it put them relative
  # to each other, wherever the host put the main frame.
  start t1 "$fixture"
  read -r wl wt _ _ <<<"$(geometry "$window")"
  read -r ox oy <<<"$h_options"
  xdotool mousemove $((ox - fl + wl)) $((oy - ft + wt)) click 1
  other_window || fail "under twm the Options pull-down did not open a window"
  read -r pl pt pw ph <<<"$(geometry "$other")"
  read -r el et ew eh <<<"$h_pulldown"
  [[ "$((pl - wl)) $((pt - wt)) $pw $ph" == "$((el - fl)) $((et - ft)) $ew $eh" ]] ||
    fail "under twm the pull-down is at $pl,$pt ${pw}x$ph; the frame at $wl,$wt"
  keys Escape Escape
  alone || fail "under twm the pull-down's window stayed after Esc"
  read -r sx sy <<<"$h_title_spot"
  drag_title $((sx - fl + wl)) $((sy - ft + wt)) "$wl" "$wt" "under twm "
  wl=$((wl + 100)); wt=$((wt + 50))
  read -r mx my <<<"$h_minimise_spot"
  xdotool mousemove $((mx - fl + wl)) $((my - ft + wt)) click 1
  for _ in $(seq 50); do
    state=$(xprop -id "$window" WM_STATE 2>/dev/null | grep -o 'Iconic' || true)
    [[ -n "$state" ]] && break
    sleep 0.05
  done
  [[ "$state" == "Iconic" ]] || fail "under twm minimising did not iconify the window"
  # Restored from the host, the frame comes back where it was, drawn again.
  xdotool windowmap "$window"
  for _ in $(seq 50); do [[ "$(visible_windows)" == "$window" ]] && break; sleep 0.05; done
  [[ "$(visible_windows)" == "$window" ]] || fail "under twm the restored frame's window is not shown"
  g=$(geometry "$window")
  [[ "$g" == "$wl $wt $fw $fh" ]] || fail "under twm the restored frame is at $g, not $wl $wt $fw $fh"
  # A dialog the window manager let go of when it was hidden comes back where it was.
  about=""
  for round in 1 2; do
    keys alt+f b
    other_window || fail "under twm About... showed no window"
    g=$(geometry "$other")
    [[ -z "$about" || "$g" == "$about" ]] || fail "under twm the About box came back at $g, not $about"
    about=$g
    keys space
    alone || fail "under twm Continue did not close the About box"
  done
  # Sized by its own border, the window keeps its top left corner all the way.
  sleep 0.6
  xdotool mousemove $((wl + fw - 2)) $((wt + fh - 2)) mousedown 1
  for step in 1 2 3; do
    xdotool mousemove $((wl + fw - 2 + 15 * step)) $((wt + fh - 2 + 10 * step))
    sleep 0.05
    read -r gl gt _ _ <<<"$(geometry "$window")"
    [[ "$gl $gt" == "$wl $wt" ]] || fail "under twm sizing by the border moved the window to $gl,$gt"
  done
  xdotool mouseup 1
  want="$wl $wt $((fw + 45)) $((fh + 30))"
  for _ in $(seq 50); do g=$(geometry "$window"); [[ "$g" == "$want" ]] && break; sleep 0.05; done
  [[ "$g" == "$want" ]] || fail "under twm sizing by the border left the window at $g, not $want"
  finish
  say "under twm: the pull-down under the menu bar, the title bar dragged the window, minimise"
  say "iconified it and the host restored it, the About box came back where it was, sizing by the"
  say "border kept the window's corner, and closing ended the program with 0"

  start t2 "$missing"
  other_window || fail "under twm the message box is not a window of its own"
  read -r bl bt bw bh <<<"$(geometry "$other")"
  root_shot
  settle_box="$shot"
  shots=$((shots + 1))
  import -window "$other" -depth 8 "ppm:$work/shot$shots.ppm" 2>>"$work/import.err" || fail "import failed"
  n=$(python3 "$tools" differ "$work/shot$shots.ppm" "$settle_box" 0 0 "$bw" "$bh" "$bl" "$bt")
  (( n == 0 )) || fail "under twm the message box is not on top ($n pixels differ)"
  keys Return
  alone || fail "under twm Enter did not close the message box"
  finish
  say "under twm: the message box on top, closed by Enter"

  # The window manager ends, and another starts and ends again: the program goes on through
  # every X error its windows' going out of the frames brings, and closes as before.
  start t3 "$fixture"
  for round in 1 2 3; do
    stop "$twm_pid"
    twm_pid=""
    for _ in $(seq 10); do
      kill -0 "$app_pid" 2>/dev/null || fail "the program ended when twm did (round $round)"
      sleep 0.05
    done
    twm >/dev/null 2>"$work/twm.err" &
    twm_pid=$!
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended when twm started again (round $round)"
  done
  title_is "$title" || fail "after twm came and went the title is \"$got\", not \"$title\""
  finish
  say "twm ended and started again three times: the program went on, and closed"
else
  say "twm is not installed: no run under a window manager (scripts/deps installs it)"
fi

# ==== the display gone ========================================================================

# Only the loss of the X server ends the program unasked: one line, and status 2.
start x1 "$fixture"
stop "$xvfb_pid"
xvfb_pid=""
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app_pid" 2>/dev/null && fail "the program stayed after the X server ended"
wait "$app_pid"
status=$?
app_pid=""
(( status == 2 )) || fail "exit status $status after the X server ended, not 2"
[[ $(wc -l <"$work/app.err") -eq 1 && "$(head -c 8 "$work/app.err")" == "pagrel: " ]] ||
  fail "after the X server ended the program did not say one line of its own"
say "the X server ended: \"$(cat "$work/app.err")\", exit status 2"

passed=1
say "passed"
