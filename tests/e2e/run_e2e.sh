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

e2e_name=e2e
source "$folder/e2e_setup.sh"

fail() {
  say "FAIL: $*"
  [[ -n "${DISPLAY:-}" ]] && import -window root "$work/failed.png" 2>/dev/null
  [[ -s "$work/app.err" ]] && { say "the program's stderr:"; cat "$work/app.err"; }
  exit 1
}
# ask WHAT ARGS...: one answer of e2e_tools.py into $answer, failing the test without one.
answer=""
ask() { answer=$(python3 "$tools" "$@" 2>&1) || fail "$answer"; }

# ---- waiting -------------------------------------------------------------------------------
# Each step waits for the condition it needs (a window shown, the keyboard, a picture, a
# property), polled every 15 ms for at most $patience ms, never for a fixed time: a busy machine
# makes the program slower, not different. Only a fault reaches the bound.
patience=15000
seen=""     # what a condition saw last, for the message when it is never met
met_at=0    # when the last wait was met, microseconds of the epoch
wait_until() {   # wait_until TIMEOUT_MS WHAT CMD...: polls CMD until it succeeds; fails the test
                 # with WHAT (and $seen) when TIMEOUT_MS pass first
  local limit=$1 what=$2; shift 2
  local start=${EPOCHREALTIME/[.,]/}
  seen=""
  until "$@"; do
    (( ${EPOCHREALTIME/[.,]/} - start < limit * 1000 )) ||
      fail "waited $limit ms for $what${seen:+ (last seen: $seen)}"
    sleep 0.015
  done
  met_at=${EPOCHREALTIME/[.,]/}
}
holds() {   # holds MS WHAT CMD...: CMD keeps succeeding for MS; fails the test with WHAT if not
  local limit=$1 what=$2; shift 2
  local start=${EPOCHREALTIME/[.,]/}
  seen=""
  while (( ${EPOCHREALTIME/[.,]/} - start < limit * 1000 )); do
    "$@" || fail "$what${seen:+ (seen: $seen)}"
    sleep 0.015
  done
}
reached() { (( ${EPOCHREALTIME/[.,]/} >= $1 )); }   # reached MICROSECONDS: that time has come
# SDL takes two clicks for a double click when the second comes within 500 ms of the first being
# handled; the wait met last saw the click before handled (or came later still).
past_double_click_time() {
  wait_until 2000 "SDL's double-click time since the click before" reached $((met_at + 600000))
}
has_keyboard() {   # has_keyboard WINDOW...: the X server gives the keys to one of the windows
  local focus w
  focus=$(xdotool getwindowfocus -f 2>/dev/null)
  seen="the keyboard at $focus"
  for w in "$@"; do [[ "$focus" == "$w" ]] && return 0; done
  return 1
}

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
headless "$fixture" "click $options_x $options_y" "dump $work/options.json" "snapshot $work/options.png"
ask pulldown-point "$work/options.json" "Hex Display"; read -r hex_x hex_y <<<"$answer"
headless "$fixture" "click $options_x $options_y" "click $hex_x $hex_y" "dump $work/hex.json" \
  "snapshot $work/hex.png"
missing=$work/no-such-file.txt
headless "$missing" "dump $work/box.json" "snapshot $work/box.png" "key Enter" "dump $work/untitled.json"
second=$work/second.txt
{ echo "The second file, dropped on the window with the first."; seq -f "line %g of the second file" 80; } >"$second"
headless "" "drop $second" "snapshot $work/dropped.png" "dump $work/dropped.json" \
  "key PgDn" "snapshot $work/dropped-paged.png"

ask title "$work/start.json"; title=$answer
ask title "$work/untitled.json"; untitled=$answer
ask title "$work/dropped.json"; dropped_title=$answer
for picture in start options hex box dropped dropped-paged; do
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
  wait_until "$patience" "Xvfb to write its display number" test -s "$work/display"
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
  wait_until "$patience" "the program's window to become visible" main_window_shown
  xdotool windowfocus "$window" || fail "cannot focus the window"
  wait_until "$patience" "the program's window to have the keyboard" has_keyboard "$window"
}
main_window_shown() {   # main_window_shown: the program's visible normal window, into $window (a
                        # box shown with it goes by the same name, and may be shown first)
  local w
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start-up"
  for w in $(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Pagrel' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '= _NET_WM_WINDOW_TYPE_NORMAL$' &&
      { window=$w; return 0; }
  done
  return 1
}

shots=0
shot=""
polls=0
previous_shot=""
shot_of=""   # the window shot_until takes: the program's ($window) unless set
grab() {   # grab: a screenshot into $shot (polls take turns between two files), the last in
           # $previous_shot
  polls=$((polls + 1))
  local next="$work/poll$((polls % 2)).ppm"
  import -window "${shot_of:-$window}" -depth 8 "ppm:$next" 2>>"$work/import.err" ||
    { seen="no screenshot: $(tail -1 "$work/import.err")"; return 1; }
  previous_shot=$shot
  shot=$next
}
settled() {   # settled CHECK...: a new screenshot passes CHECK and is the one before it
  grab && "$@" || return 1
  [[ -n "$previous_shot" ]] && cmp -s "$previous_shot" "$shot" ||
    { seen="the picture still changing"; return 1; }
}
shot_until() {   # shot_until WHAT CHECK...: waits for a screenshot that passes CHECK once the
                 # picture has stopped changing; keeps it, in $shot
  shot=""
  wait_until "$patience" "$1" settled "${@:2}"
  shots=$((shots + 1))
  cp "$shot" "$work/shot$shots.ppm"
  shot="$work/shot$shots.ppm"
}
count_is() {   # count_is OP N PICTURE "L T W H": whether the count of the area's pixels that
               # differ between the picture and the screenshot in $shot is OP N
  local l t w h
  read -r l t w h <<<"$4"
  ask differ "$3" "$shot" "$l" "$t" "$w" "$h"
  seen="$answer pixels differ in $4"
  (( answer $1 $2 ))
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

title_is() {   # title_is EXPECTED: waits for the host title, the program's last one in $got
  wait_until "$patience" "the title \"$1\"" titled "$1"
}
titled() {
  got=$(xdotool getwindowname "$window" 2>/dev/null)
  seen="\"$got\""
  [[ "$got" == "$1" ]]
}

finish() {   # finish: a window manager's close ends the program through its close path
  ask wm-close "$window"
  wait_until "$patience" "the program to end after the close request" ended "$app_pid"
  wait "$app_pid"
  local status=$?
  app_pid=""
  [[ $status -eq 0 ]] || fail "exit status $status after closing the window, not 0"
}

ended() { ! kill -0 "$1" 2>/dev/null; }   # ended PID: the process is gone
alive() { kill -0 "$1" 2>/dev/null; }     # alive PID: the process is still there
geometry() {   # geometry WINDOW: "left top width height" of the window's pixels on the screen
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
placed() {   # placed WINDOW "L T W H" [size]: the window's geometry is that (only its size with size)
  local want=$2
  g=$(geometry "$1")
  seen="at $g"
  if [[ "${3:-}" == size ]]; then
    [[ "${g#* * }" == "${want#* * }" ]]
  else
    [[ "$g" == "$want" ]]
  fi
}

# ==== the desktop in one host window ========================================================
export PAGREL_DESKTOP=window PAGREL_SCREEN=1024x768

# ---- a message box at start-up, closed with Enter ------------------------------------------

# The host window shows exactly the platform's screen: the headless picture of the same moment.
ask screen "$work/start.json"; whole=$answer

start 1 "$missing"
shot_until "the window with the message box to be the headless picture" \
  count_is == 0 "$work/box.ppm" "$whole"
with_box=$shot
keys Return
read -r _ _ bw bh <<<"$box_rect"
shot_until "Enter to close the message box" count_is '>' $((bw * bh / 10)) "$with_box" "$box_rect"
title_is "$untitled"
finish
say "message box shown as the headless run draws it, and closed; title \"$got\"; exit status 0"

# ---- the file: title, scrolling, the menu, hex display -------------------------------------

start 2 "$fixture"
[[ "$title" == "Pagrel - "*"FIXTURE.TXT" ]] || fail "the headless title \"$title\" does not name the file"
title_is "$title"
if command -v xprop >/dev/null; then
  icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON)
  # Width, height, then the pixels: some of them not transparent black.
  [[ "$icon" =~ ^_NET_WM_ICON\ =\ [1-9][0-9]*,\ [1-9][0-9]*,.*[1-9] ]] ||
    fail "no program icon on the window: $icon"
fi
shot_until "the window at start to be the headless picture" count_is == 0 "$work/start.ppm" "$whole"
top=$shot

scrolled() {   # scrolled FROM OP N: the text moved from the picture FROM, and the thumb by OP N
  count_is '>' 1000 "$1" "$client_rect" && count_is "$2" "$3" "$1" "$bar_rect"
}
keys Next
shot_until "PgDn to scroll the text and move the scroll bar thumb" scrolled "$top" '>' 20
paged=$shot
xdotool mousemove --window "$window" $((cl + cw / 2)) $((ct + ch / 2)) click 5
shot_until "the wheel to scroll the text and move the thumb" scrolled "$paged" '>' 0
keys ctrl+Home
at_top() { count_is == 0 "$top" "$client_rect" && count_is == 0 "$top" "$bar_rect"; }
shot_until "Ctrl+Home to bring the text and the thumb back to the top" at_top
say "PgDn, the wheel and Ctrl+Home scroll the text and move the thumb"

xdotool mousemove --window "$window" "$options_hx" "$options_hy" click 1
shot_until "a click to open the Options pull-down as the headless run draws it" \
  count_is == 0 "$work/options.ppm" "$whole"
past_double_click_time
xdotool mousemove --window "$window" "$hex_hx" "$hex_hy" click 1
shot_until "Hex Display to show the text as the headless run draws it" \
  count_is == 0 "$work/hex.ppm" "$whole"
ask hex-pairs "$work/hex.json" "$shot"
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
fills() {   # fills W H LEFT: the picture is W x H, its corners the desktop's, the title bar at LEFT
  local corner
  ask size "$shot"
  seen="a picture of $answer"
  [[ "$answer" == "$1 $2" ]] || return 1
  for corner in "0 $(($2 - 1))" "$(($1 - 1)) $(($2 - 1))" "$(($1 - 1)) 0"; do
    ask pixel "$shot" $corner
    seen="the corner $corner $answer, not the desktop's $desktop"
    [[ "$answer" == "$desktop" ]] || return 1
  done
  ask differ "$top" "$shot" "$tl" "$tt" 100 20 "$3" "$tt"
  seen="the title bar moved ($answer pixels differ)"
  (( answer == 0 ))
}
xdotool windowmove "$window" 0 0
for size in "800 600" "1600 1000"; do
  read -r rw rh <<<"$size"
  xdotool windowsize "$window" "$rw" "$rh"
  (( wl + ww > rw )) && wl=$((rw - ww))
  shot_until "the window to become $rw x $rh and show the whole desktop" \
    fills "$rw" "$rh" $((tl - start_left + wl))
done
say "resized to 800 x 600 and 1600 x 1000, the window shows the whole desktop"

finish
say "closed by the window manager's request; exit status 0"

# ---- files dropped from a file manager, and the window at a single pixel -------------------

# xdotool has no drag and drop; e2e_tools.py is the file manager's side of XDND.
[[ "$dropped_title" == "Pagrel - "*"SECOND.TXT" ]] || fail "the headless drop gave the title \"$dropped_title\""
start 3
title_is "$untitled"
ask xdnd-drop "$window" "$second" "$fixture"; protocol=$answer
title_is "$dropped_title"
shot_until "the window after the drop to be the headless picture" \
  count_is == 0 "$work/dropped.ppm" "$whole"
say "two files dropped ($protocol): the first opens, title \"$got\""

# At a single pixel the screen is one pixel: the frame, kept reachable, ends at the top-left
# corner, and is there when the window is its first size again, drawn whole.
read -r _ _ sw sh <<<"$whole"
(( $(changed "$work/dropped.ppm" "$work/dropped-paged.ppm" "$client_rect") > 1000 )) ||
  fail "PgDn does not scroll the second file in the headless run"
ask rect "$work/dropped.json" "#frame"; read -r dl dt dw dh <<<"$answer"
xdotool windowsize "$window" 1 1
wait_until "$patience" "the window to be a single pixel" placed "$window" "0 0 1 1" size
keys Next
xdotool windowsize "$window" "$sw" "$sh"
at_corner() {   # the frame at the top-left corner as the headless run draws it after PgDn
  ask differ "$work/dropped-paged.ppm" "$shot" "$dl" "$dt" "$dw" "$dh" 0 0
  seen="$answer pixels differ"
  (( answer == 0 ))
}
shot_until "the frame after PgDn at 1x1 to be the headless picture" at_corner
finish
say "sized to a single pixel, the program takes keys and draws the whole frame once it is back"

# ==== windows of the host desktop ===========================================================
unset PAGREL_DESKTOP PAGREL_SCREEN

visible_windows() {   # the program's visible host windows, one id a line
  xdotool search --all --onlyvisible --pid "$app_pid" 2>/dev/null
}
other_shown() {   # other_shown [BESIDES]: a visible window besides $window (and BESIDES) in $other
  other=$(visible_windows | grep -vx -e "$window" -e "${1:-$window}" | head -1)
  seen="the windows $(visible_windows | tr '\n' ' ')"
  [[ -n "$other" ]]
}
other_window() {   # other_window WHAT [BESIDES]: waits for WHAT, a window besides $window
  other=""
  wait_until "$patience" "$1" other_shown "${2:-}"
}
is_alone() {
  seen="the windows $(visible_windows | tr '\n' ' ')"
  [[ "$(visible_windows)" == "$window" ]]
}
alone() {   # alone WHAT: waits for WHAT, $window the only visible window
  wait_until "$patience" "$1" is_alone
}
shown() { seen="the windows $(visible_windows | tr '\n' ' ')"; visible_windows | grep -qx "$1"; }
hidden() { ! shown "$1"; }
root_shot() {   # root_shot: the whole display, into $shot
  shots=$((shots + 1))
  shot="$work/shot$shots.ppm"
  import -window root -depth 8 "ppm:$shot" 2>>"$work/import.err" || fail "import failed"
}

start h1 "$fixture"
[[ "$(visible_windows)" == "$window" ]] || fail "more than the main frame at start: $(visible_windows)"
g=$(geometry "$window")
[[ "$g" == "$h_frame" ]] || fail "the main frame's window is at $g, not at $h_frame"
read -r fl ft fw fh <<<"$h_frame"
is_headless() {   # is_headless PICTURE L T W H: the shot is the headless picture's area
  ask differ "$shot" "$1" 0 0 "$4" "$5" "$2" "$3"
  seen="$answer pixels differ"
  (( answer == 0 ))
}
shot_until "the main frame's window to be the headless frame" is_headless "$work/h-start.ppm" $h_frame
root_shot
n=$(python3 "$tools" pixel "$shot" 5 5)
[[ "$n" == "000000" ]] || fail "the desktop is drawn on the host (pixel 5,5 is $n)"
say "the main frame alone, its own host window at $g, drawn as the headless run draws it"

# A pull-down is a window of its own under the menu bar, opened by the mouse or from the
# keyboard, and it stays open once the keyboard has settled on the frame again.
options_pulldown() {   # options_pulldown HOW: checks the pull-down HOW opened, then closes it
  other_window "$1 to open the Options pull-down"
  wait_until "$patience" "the keyboard back on the frame once the pull-down $1 opened was shown" \
    has_keyboard "$window"
  # Longer than the back end lets the keyboard be between two of its windows.
  holds 500 "the pull-down $1 opened closed again" shown "$other"
  g=$(geometry "$other")
  [[ "$g" == "$h_pulldown" ]] || fail "the pull-down $1 opened is at $g, not at $h_pulldown"
  keys Escape Escape
  alone "Esc to close the pull-down's window"
  say "$1 opened the Options pull-down, its own window at $g"
}
read -r ox oy <<<"$h_options"
xdotool mousemove "$ox" "$oy" click 1
options_pulldown "a click"
wait_until "$patience" "the keyboard on the frame for Alt+O" has_keyboard "$window"
keys alt+o
options_pulldown "Alt+O"

# Dragging the title bar moves the host window with the frame.
drag_title() {   # drag_title X Y LEFT TOP [WHERE]: from X,Y by 100,50; the window was at LEFT,TOP
  past_double_click_time
  xdotool mousemove "$1" "$2" mousedown 1
  for step in 1 2; do xdotool mousemove $(($1 + 50 * step)) $(($2 + 25 * step)); done
  xdotool mouseup 1
  want="$(($3 + 100)) $(($4 + 50)) $fw $fh"
  wait_until "$patience" "${5:-}dragging the title bar by 100,50 to take the window to $want" \
    placed "$window" "$want"
}
read -r sx sy <<<"$h_title_spot"
drag_title "$sx" "$sy" "$fl" "$ft"
say "dragging the title bar by 100,50 moved the window to $g"

# Minimised without a window manager, the frame's window goes and its icon stands in for it.
read -r mx my <<<"$h_minimise_spot"
xdotool mousemove $((mx + 100)) $((my + 50)) click 1
other_window "minimising to show an icon"
wait_until "$patience" "the minimised frame's window to go" hidden "$window"
read -r il it iw ih <<<"$(geometry "$other")"
(( il < 50 && it + ih > host_height - 50 )) || fail "the icon is at $il,$it, not at the bottom left"
icon=$other
past_double_click_time
xdotool mousemove $((il + iw / 2)) $((it + 10)) click --repeat 2 --delay 80 1
alone "a double click on the icon to restore the frame"
g=$(geometry "$window")
[[ "$g" == "$want" ]] || fail "the restored frame's window is at $g, not $want"
say "minimised: the window went, the icon came at $il,$it; restored by a double click"
finish
say "closed by the window manager's request; exit status 0"

# A message box at start-up is a window of its own on top, and takes Enter.
start h2 "$missing"
other_window "the message box, a window of its own"
g=$(geometry "$other")
[[ "$g" == "$h_box" ]] || fail "the message box's window is at $g, not at $h_box"
shot_of=root
shot_until "the message box to be on top as the headless run draws it" \
  count_is == 0 "$work/h-box.ppm" "$h_box"
shot_of=""
# The frame shown with it keeps the keyboard for a box shown at start-up.
wait_until "$patience" "the keyboard on the frame or the message box" has_keyboard "$window" "$other"
keys Return
alone "Enter to close the message box"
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
xterm_shown() {
  xterm_window=$(xdotool search --all --onlyvisible --pid "$xterm_pid" 2>/dev/null | head -1)
  [[ -n "$xterm_window" ]]
}
wait_until "$patience" "the xterm beside the program to show" xterm_shown
read -r xl xt xw xh <<<"$(geometry "$xterm_window")"
typed_is() {   # typed_is TEXT: the xterm has received the lines TEXT
  seen="\"$(cat "$typed")\""
  [[ "$(cat "$typed")" == "$1" ]]
}
differs_from() { ! cmp -s "$1" "$shot"; }   # differs_from PICTURE: the screenshot is another
same_as() { cmp -s "$1" "$shot"; }          # same_as PICTURE: the screenshot is that picture
start h3 "$fixture"
shot_until "the program's frame shown" true
at_top=$shot
# As a user starts it: the keyboard where the server has it (start gave it to the program).
ask keys-follow-pointer
into_program() {   # into_program: a click into the program's frame, apart from any click before
  past_double_click_time
  xdotool mousemove $((fl + fw / 2)) $((ft + fh / 2)) click 1
}
into_program
keys Next
shot_until "PgDn to reach the program after a click into it" differs_from "$at_top"
xdotool mousemove $((xl + xw / 2)) $((xt + xh / 2)) click 1
xdotool type --delay 20 "clicked" && keys Return
wait_until "$patience" "the keys typed into the xterm clicked to reach it" typed_is "clicked"
into_program
keys Prior
shot_until "PgUp to reach the program after a click back into it" same_as "$at_top"
finish
xdotool mousemove $((xl + xw / 2)) $((xt + xh / 2))
xdotool type --delay 20 "after" && keys Return
wait_until "$patience" "the keys to reach the xterm under the pointer after the program ended" \
  typed_is "clicked
after"
stop "$xterm_pid"
say "without a window manager the keyboard followed a click into an xterm, and was left to it"

# ==== under a window manager =================================================================

if command -v twm >/dev/null; then
  stop "$xvfb_pid"
  start_display
  twm >/dev/null 2>"$work/twm.err" &
  wm_pid=$!
  manages() {   # manages: the window manager has taken over the root window's children
    kill -0 "$wm_pid" 2>/dev/null || fail "twm did not start: $(cat "$work/twm.err")"
    xwininfo -root -events | grep -q SubstructureRedirect
  }
  wait_until "$patience" "twm to manage the display" manages

  # The window manager frames the windows; the program's windows are where it put them relative
  # to each other, wherever the host put the main frame.
  start t1 "$fixture"
  shot_until "under twm the main frame's window to be the headless frame" \
    is_headless "$work/h-start.ppm" $h_frame
  read -r wl wt _ _ <<<"$(geometry "$window")"
  read -r ox oy <<<"$h_options"
  xdotool mousemove $((ox - fl + wl)) $((oy - ft + wt)) click 1
  other_window "under twm a click to open the Options pull-down's window"
  read -r pl pt pw ph <<<"$(geometry "$other")"
  read -r el et ew eh <<<"$h_pulldown"
  [[ "$((pl - wl)) $((pt - wt)) $pw $ph" == "$((el - fl)) $((et - ft)) $ew $eh" ]] ||
    fail "under twm the pull-down is at $pl,$pt ${pw}x$ph; the frame at $wl,$wt"
  wait_until "$patience" "under twm the keyboard on the frame with the pull-down shown" \
    has_keyboard "$window"
  keys Escape Escape
  alone "under twm Esc to close the pull-down's window"
  read -r sx sy <<<"$h_title_spot"
  drag_title $((sx - fl + wl)) $((sy - ft + wt)) "$wl" "$wt" "under twm "
  wl=$((wl + 100)); wt=$((wt + 50))
  read -r mx my <<<"$h_minimise_spot"
  xdotool mousemove $((mx - fl + wl)) $((my - ft + wt)) click 1
  iconic() { seen=$(xprop -id "$window" WM_STATE 2>/dev/null | grep -i 'state:'); [[ "$seen" == *Iconic* ]]; }
  wait_until "$patience" "under twm minimising to iconify the window" iconic
  # Restored from the host, the frame comes back where it was, drawn again.
  xdotool windowmap "$window"
  alone "under twm the restored frame's window to be shown"
  g=$(geometry "$window")
  [[ "$g" == "$wl $wt $fw $fh" ]] || fail "under twm the restored frame is at $g, not $wl $wt $fw $fh"
  # A dialog the window manager let go of when it was hidden comes back where it was.
  about=""
  for round in 1 2; do
    wait_until "$patience" "under twm the keyboard on the frame for Alt+F" has_keyboard "$window"
    keys alt+f
    other_window "under twm Alt+F to open the File pull-down"
    pulldown=$other
    wait_until "$patience" "under twm the keyboard back on the frame with the File pull-down shown" \
      has_keyboard "$window"
    keys b
    other_window "under twm About... to show its box" "$pulldown"
    g=$(geometry "$other")
    [[ -z "$about" || "$g" == "$about" ]] || fail "under twm the About box came back at $g, not $about"
    about=$g
    wait_until "$patience" "under twm the keyboard on the About box" has_keyboard "$other"
    keys space
    alone "under twm Continue to close the About box"
  done
  # Sized by its own border, the window keeps its top left corner all the way.
  sized_at_corner() {   # sized_at_corner W H: the window is W x H; the test fails if it moved
    read -r gl gt gw gh <<<"$(geometry "$window")"
    [[ "$gl $gt" == "$wl $wt" ]] || fail "under twm sizing by the border moved the window to $gl,$gt"
    seen="${gw} x $gh"
    [[ "$gw $gh" == "$1 $2" ]]
  }
  past_double_click_time
  xdotool mousemove $((wl + fw - 2)) $((wt + fh - 2)) mousedown 1
  for step in 1 2 3; do
    xdotool mousemove $((wl + fw - 2 + 15 * step)) $((wt + fh - 2 + 10 * step))
    wait_until "$patience" "under twm the border to size the window to $((fw + 15 * step)) x $((fh + 10 * step))" \
      sized_at_corner $((fw + 15 * step)) $((fh + 10 * step))
  done
  xdotool mouseup 1
  want="$wl $wt $((fw + 45)) $((fh + 30))"
  wait_until "$patience" "under twm the window sized by its border to stay at $want" \
    placed "$window" "$want"
  finish
  say "under twm: the pull-down under the menu bar, the title bar dragged the window, minimise"
  say "iconified it and the host restored it, the About box came back where it was, sizing by the"
  say "border kept the window's corner, and closing ended the program with 0"

  start t2 "$missing"
  other_window "under twm the message box, a window of its own"
  read -r bl bt bw bh <<<"$(geometry "$other")"
  shot_of=$other
  shot_until "under twm the message box to be drawn as the headless run draws it" \
    is_headless "$work/h-box.ppm" $h_box
  box_shot=$shot
  on_top() {   # the screen shows the whole message box
    ask differ "$box_shot" "$shot" 0 0 "$bw" "$bh" "$bl" "$bt"
    seen="$answer pixels differ"
    (( answer == 0 ))
  }
  shot_of=root
  shot_until "under twm the message box to be on top" on_top
  shot_of=""
  wait_until "$patience" "under twm the keyboard on the frame or the message box" \
    has_keyboard "$window" "$other"
  keys Return
  alone "under twm Enter to close the message box"
  finish
  say "under twm: the message box on top, closed by Enter"

  # The window manager ends, and another starts and ends again: the program goes on through
  # every X error its windows' going out of the frames brings, and closes as before.
  start t3 "$fixture"
  for round in 1 2 3; do
    stop "$wm_pid"
    wm_pid=""
    holds 500 "the program to go on when twm ended (round $round)" alive "$app_pid"
    twm >/dev/null 2>"$work/twm.err" &
    wm_pid=$!
    wait_until "$patience" "twm to manage the display again (round $round)" manages
    holds 500 "the program to go on when twm started again (round $round)" alive "$app_pid"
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
wait_until "$patience" "the program to end when the X server ended" ended "$app_pid"
wait "$app_pid"
status=$?
app_pid=""
(( status == 2 )) || fail "exit status $status after the X server ended, not 2"
[[ $(wc -l <"$work/app.err") -eq 1 && "$(head -c 8 "$work/app.err")" == "pagrel: " ]] ||
  fail "after the X server ended the program did not say one line of its own"
say "the X server ended: \"$(cat "$work/app.err")\", exit status 2"

passed=1
say "passed"
