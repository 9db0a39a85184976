#!/usr/bin/env bash
# End to end under window managers: the real program on its X11 back end, every top-level
# window a host window, under a private Xvfb with no window manager, then openbox, then twm
# (and after twm has exited), driven with XTEST input
# (xdotool), wmctrl and the window managers' own requests, checked from screenshots against
# headless runs of the same starts and from the windows' properties (xprop, xwininfo).
#   run_wm_e2e.sh PAGREL_BINARY E2E_FOLDER
# Exit status 0 passed, 1 failed, 77 skipped (Xvfb, xdotool or both window managers missing).
#
# Every wait is a bounded poll on a condition.
set -uo pipefail

binary=$1
folder=$(cd "$2" && pwd)
root=$(cd "$folder/../.." && pwd)
fixture=$folder/fixture.txt
tools=$folder/e2e_tools.py

e2e_name=wm-e2e
source "$folder/e2e_setup.sh"
command -v openbox >/dev/null || command -v twm >/dev/null ||
  { say "skipped: neither openbox nor twm is installed (scripts/deps installs them)"; exit 77; }

fail() {
  say "FAIL: $*"
  [[ -s "$work/app.err" ]] && { say "the program's stderr:"; cat "$work/app.err"; }
  exit 1
}
answer=""
ask() { answer=$(python3 "$tools" "$@" 2>&1) || fail "$answer"; }
# poll TRIES COMMAND...: runs the command every 50 ms until it succeeds, at most TRIES times.
poll() {
  local tries=$1; shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
  return 1
}

export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
unset PAGREL_SCRIPT PAGREL_SNAPSHOT PAGREL_SCREEN PAGREL_DESKTOP
export PAGREL_BACKEND=x11 PAGREL_SCALE=1
host_width=1280
host_height=1024

# ---- the pictures, from headless runs of the same starts -----------------------------------

runs=0
headless() {   # headless SCRIPT_LINES...: the fixture on a screen of the host display's size
  runs=$((runs + 1))
  printf '%s\n' "$@" >"$work/script$runs.txt"
  PAGREL_BACKEND=headless PAGREL_SCRIPT="$work/script$runs.txt" PAGREL_PROFILE="$work/headless$runs.ini" \
    PAGREL_SCREEN=${host_width}x${host_height} "$binary" -js "$fixture" >/dev/null 2>"$work/headless$runs.err"
  local status=$?
  [[ $status -eq 0 ]] || { cat "$work/headless$runs.err"; fail "headless run $runs ended with $status"; }
}
headless "dump $work/start.json" "snapshot $work/start.png"
headless "key Alt+F10" "snapshot $work/max.png"
headless "key Alt+F10" "key Alt+F5" "key PgDn" "snapshot $work/paged.png"
headless "key F7" "snapshot $work/find.png"
for picture in start max paged find; do
  convert "$work/$picture.png" -depth 8 "ppm:$work/$picture.ppm" || fail "cannot read the headless snapshot"
done
ask rect "$work/start.json" "#frame"; frame_rect=$answer
ask title "$work/start.json"; title=$answer
ask rect "$work/start.json" Pagrel; client_rect=$answer
read -r fl ft fw fh <<<"$frame_rect"
read -r cl ct cw ch <<<"$client_rect"
say "the frame at $frame_rect, title \"$title\""

# ---- the display and the program -----------------------------------------------------------

start_display() {   # start_display: a private Xvfb of the host display's size
  Xvfb -displayfd 3 -screen 0 ${host_width}x${host_height}x24 -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  poll 200 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$work/display")"
  rm -f "$work/display"
}

window=""
find_frame() { window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Pagrel - ' 2>/dev/null | head -1); [[ -n "$window" ]]; }
start() {   # start RUN: the program on the fixture, its main frame's window in $window
  : >"$work/app.err"
  PAGREL_PROFILE="$work/wm$1.ini" "$binary" -js "$fixture" 2>"$work/app.err" &
  app_pid=$!
  poll 200 find_frame || fail "the program's main frame never became visible"
}
running() { kill -0 "$app_pid" 2>/dev/null; }
finish() {   # finish: a window manager's close ends the program through its close path
  ask wm-close "$window"
  poll 200 eval '! running' || fail "the program did not end after the close request"
  wait "$app_pid"
  local status=$?
  app_pid=""
  [[ $status -eq 0 ]] || fail "exit status $status after closing the window, not 0"
}

geometry() {   # geometry WINDOW: "left top width height" of the window's pixels on the screen
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
at() { [[ "$(geometry "$1")" == "$2" ]]; }   # at WINDOW "L T W H"
visible_windows() { xdotool search --all --onlyvisible --pid "$app_pid" 2>/dev/null; }
shown() { visible_windows | grep -qx "$1"; }
gone() { ! shown "$1"; }
other=""
other_window() {   # other_window: a shown window besides the main frame that is not a pull-down
  local w
  for w in $(visible_windows | grep -vx "$window"); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: no' && { other=$w; return 0; }
  done
  return 1
}
alone() { [[ "$(visible_windows)" == "$window" ]]; }
maximised_state() {   # maximised_state WINDOW: both of _NET_WM_STATE's maximised states
  local s
  s=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)
  [[ "$s" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$s" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
normal_state() { ! maximised_state "$1"; }
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'Iconic'; }

keys() {   # keys KEYSYM...: real key presses, checked for unknown names
  xdotool key --delay 20 "$@" 2>"$work/xdotool.err"
  [[ ! -s "$work/xdotool.err" ]] || fail "xdotool: $(cat "$work/xdotool.err")"
}

shots=0
shot=""
root_shot() {   # root_shot: the whole display, into $shot
  shots=$((shots + 1))
  shot="$work/shot$shots.ppm"
  import -window root -depth 8 "ppm:$shot" 2>>"$work/import.err" || fail "import failed"
}
# Whether the main frame's window shows the part of a headless picture at L T, as large as
# the window is: the window's own pixels, wherever the window manager put it.
shows() {   # shows PICTURE "L T"
  local l t w h
  read -r l t <<<"$2"
  read -r _ _ w h <<<"$(geometry "$window")"
  shots=$((shots + 1))
  shot="$work/shot$shots.ppm"
  import -window "$window" -depth 8 "ppm:$shot" 2>>"$work/import.err" || return 1
  [[ "$(python3 "$tools" differ "$shot" "$1" 0 0 "$w" "$h" "$l" "$t")" == 0 ]]
}
# The same for the client area alone (the title bar's colour says whether the frame is active).
client_shows() {   # client_shows PICTURE
  shots=$((shots + 1))
  shot="$work/shot$shots.ppm"
  import -window "$window" -depth 8 "ppm:$shot" 2>>"$work/import.err" || return 1
  [[ "$(python3 "$tools" differ "$shot" "$1" $((cl - fl)) $((ct - ft)) "$cw" "$ch" "$cl" "$ct")" == 0 ]]
}

# Whether a window's screenshot stands on the display at its place with nothing drawn around
# it: the window's own pixels there, and a ring of the bare desktop (black) around them.
unframed() {   # unframed WINDOW
  local l t w h own
  read -r l t w h <<<"$(geometry "$1")"
  shots=$((shots + 1))
  own="$work/shot$shots.ppm"
  import -window "$1" -depth 8 "ppm:$own" 2>>"$work/import.err" || return 1
  root_shot
  [[ "$(python3 "$tools" differ "$own" "$shot" 0 0 "$w" "$h" "$l" "$t")" == 0 ]] || return 1
  local x y
  for x in $((l - 1)) $((l + w / 2)) $((l + w)); do
    for y in $((t - 1)) $((t + h)); do
      (( x < 0 || y < 0 || x >= host_width || y >= host_height )) && continue
      [[ "$(python3 "$tools" pixel "$shot" "$x" "$y")" == "000000" ]] || return 1
    done
  done
  for y in $((t + h / 2)); do
    for x in $((l - 1)) $((l + w)); do
      (( x < 0 || x >= host_width )) && continue
      [[ "$(python3 "$tools" pixel "$shot" "$x" "$y")" == "000000" ]] || return 1
    done
  done
}

# PgDn reaches the program: the picture scrolls as the headless run's does.
takes_keys() {   # takes_keys WHAT [click]: fails the test unless PgDn then Ctrl+Home reach the
                 # frame, given the keyboard by the window manager or else by a click into it
  if [[ "${2:-}" == click ]]; then
    read -r l t w h <<<"$(geometry "$window")"
    xdotool mousemove $((l + w / 2)) $((t + h / 2)) click 1
  else
    xdotool windowfocus --sync "$window" 2>/dev/null
  fi
  keys Next
  poll 100 shows "$work/paged.ppm" "$fl $ft" || fail "$1: PgDn did not reach the program"
  keys ctrl+Home
  poll 100 shows "$work/start.ppm" "$fl $ft" || fail "$1: Ctrl+Home did not reach the program"
}

full="0 0 $host_width $host_height"

# With no window manager, a click into another program's window gives it the keyboard: what is
# typed there is its own, and a click back gives the keyboard to the program again.
keyboard_follows_clicks() {   # keyboard_follows_clicks WHEN
  command -v xterm >/dev/null || { say "xterm is not installed: $1, no typing into another program"; return; }
  local typed=$work/typed.txt xterm_pid
  : >"$typed"
  xterm -geometry 40x10+0+0 -e sh -c "cat >'$typed'" >/dev/null 2>&1 &
  xterm_pid=$!
  xterm_shown() { xdotool search --onlyvisible --pid "$xterm_pid" >/dev/null 2>&1; }
  poll 200 xterm_shown || fail "the xterm did not come"
  xdotool mousemove 100 60 click 1
  keys h i Return Next
  got_typed() { grep -q '^hi' "$typed"; }
  poll 100 got_typed || fail "$1, a click into an xterm did not give it the keys"
  client_shows "$work/start.ppm" || fail "$1, keys typed into an xterm reached the program"
  stop "$xterm_pid"
  takes_keys "$1" click
  say "$1, keys typed into an xterm clicked into were the xterm's; a click back, the program's"
}


# ---- the window manager's and the program's maximise, each seen by the other ---------------

maximise_both_ways() {   # maximise_both_ways WM: under an EWMH window manager
  poll 100 at "$window" "$frame_rect" || fail "under $1 the frame is at $(geometry "$window"), not $frame_rect"
  wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz || fail "wmctrl failed"
  poll 100 at "$window" "$full" || fail "under $1 wmctrl's maximise left the window at $(geometry "$window")"
  # The frame is maximised, its restore button shown: the headless maximised frame.
  poll 100 shows "$work/max.ppm" "0 0" || fail "under $1 the frame did not take the manager's maximise"
  keys alt+F5
  poll 100 at "$window" "$frame_rect" || fail "under $1 Alt+F5 left the window at $(geometry "$window"), not $frame_rect"
  poll 100 normal_state "$window" || fail "under $1 the restored window still says it is maximised"
  poll 100 shows "$work/start.ppm" "$fl $ft" || fail "under $1 the restored frame is not drawn as at start"
  say "under $1: wmctrl's maximise maximised the frame; Alt+F5 brought back $frame_rect"

  keys alt+F10
  poll 100 maximised_state "$window" || fail "under $1 Alt+F10 did not set _NET_WM_STATE_MAXIMIZED_*"
  poll 100 at "$window" "$full" || fail "under $1 Alt+F10 left the window at $(geometry "$window")"
  poll 100 shows "$work/max.ppm" "0 0" || fail "under $1 Alt+F10 did not show the maximised frame"
  # Iconified and back, the frame is maximised still.
  xdotool windowminimize "$window" || fail "xdotool windowminimize failed"
  poll 100 iconic "$window" || fail "under $1 the maximised window was not iconified"
  wmctrl -i -a "$window" || fail "wmctrl -a failed"
  poll 100 shown "$window" || fail "under $1 the maximised window did not come back"
  poll 100 shows "$work/max.ppm" "0 0" || fail "under $1 the frame came back from the icon not maximised"
  maximised_state "$window" || fail "under $1 the window came back from the icon not maximised"
  keys alt+F5
  poll 100 normal_state "$window" || fail "under $1 Alt+F5 did not clear _NET_WM_STATE_MAXIMIZED_*"
  poll 100 at "$window" "$frame_rect" || fail "under $1 Alt+F5 left the window at $(geometry "$window")"
  say "under $1: Alt+F10 set _NET_WM_STATE_MAXIMIZED_VERT/HORZ, the frame stayed maximised"
  say "through an iconify, and Alt+F5 cleared them"
}

iconify_from_manager() {   # iconify_from_manager WM DEICONIFY_COMMAND...
  local wm=$1; shift
  xdotool windowminimize "$window" || fail "xdotool windowminimize failed"
  poll 100 iconic "$window" || fail "under $wm the window was not iconified"
  poll 100 gone "$window" || fail "under $wm the iconified window is still shown"
  # The program's own icon stands in only where no window manager iconifies.
  alone_or_none() { [[ -z "$(visible_windows)" ]]; }
  poll 20 alone_or_none || fail "under $wm the program showed a window of its own while iconified"
  "$@" >/dev/null 2>&1 || fail "under $wm de-iconifying failed ($*)"
  poll 100 shown "$window" || fail "under $wm the de-iconified window is not shown"
  poll 100 at "$window" "$frame_rect" || fail "under $wm the de-iconified window is at $(geometry "$window")"
  poll 100 shows "$work/start.ppm" "$fl $ft" || fail "under $wm the de-iconified frame is not drawn again"
  takes_keys "under $wm after de-iconifying"
  say "under $wm: iconified and de-iconified by the window manager, the frame as before"
  # The frame's own minimise (Alt+F9) asks the window manager to iconify the window.
  keys alt+F9
  poll 100 iconic "$window" || fail "under $wm Alt+F9 did not iconify the window"
  poll 20 alone_or_none || fail "under $wm the program showed its own icon, the window iconified"
  "$@" >/dev/null 2>&1 || fail "under $wm de-iconifying failed ($*)"
  poll 100 shown "$window" || fail "under $wm the window minimised by Alt+F9 did not come back"
  poll 100 shows "$work/start.ppm" "$fl $ft" || fail "under $wm the frame minimised by Alt+F9 is not drawn again"
  say "under $wm: Alt+F9 iconified the window through the window manager, which brought it back"
}

dialog_transient() {   # dialog_transient WM: the Find dialog, a window of its own for its owner
  keys F7
  poll 100 other_window || fail "under $1 Find... showed no window"
  local owner
  owner=$(xprop -id "$other" WM_TRANSIENT_FOR 2>/dev/null | grep -o '0x[0-9a-f]*')
  [[ -n "$owner" && $((owner)) -eq $((window)) ]] ||
    fail "under $1 the Find dialog is transient for \"$owner\", not the main frame $window"
  local type
  type=$(xprop -id "$other" _NET_WM_WINDOW_TYPE 2>/dev/null)
  [[ "$type" == *_NET_WM_WINDOW_TYPE_DIALOG* ]] || fail "under $1 the Find dialog's type is $type"
  if [[ "$1" == openbox ]]; then
    # Over the main frame, as the headless run draws the two: nothing of openbox's between.
    on_root() { root_shot; [[ "$(python3 "$tools" differ "$shot" "$work/find.ppm" $frame_rect)" == 0 ]]; }
    poll 100 on_root || fail "openbox drew a frame of its own around the Find dialog"
  fi
  keys Escape
  poll 100 alone || fail "under $1 Esc did not close the Find dialog"
  say "under $1: the Find dialog is transient for the main frame and a dialog"
}

# ==== no window manager =======================================================================

start_display
start b1
poll 100 at "$window" "$frame_rect" || fail "with no window manager the frame is at $(geometry "$window"), not $frame_rect"
keyboard_follows_clicks "with no window manager"
finish
stop "$xvfb_pid"; xvfb_pid=""

# ==== openbox =================================================================================

managed() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -qi "$(printf '0x%x' "$window")"; }
if command -v openbox >/dev/null && command -v wmctrl >/dev/null; then
  start_display
  openbox --sm-disable >/dev/null 2>"$work/openbox.err" &
  wm_pid=$!
  ewmh() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  poll 200 ewmh || fail "openbox did not start: $(cat "$work/openbox.err")"
  start o1
  # A window mapped while openbox was still starting is left unmanaged: start again.
  if ! poll 100 managed; then
    finish
    start o1
    poll 100 managed || fail "openbox does not manage the main frame"
  fi
  poll 100 unframed "$window" || fail "openbox drew a frame of its own around the main frame"
  poll 100 shows "$work/start.ppm" "$fl $ft" || fail "under openbox the frame is not drawn as the headless run draws it"
  say "under openbox: the main frame at $(geometry "$window"), no frame of openbox's around it"
  maximise_both_ways openbox
  iconify_from_manager openbox wmctrl -i -a "$window"
  dialog_transient openbox

  # Another openbox takes the screen: the program goes on, managed again, and takes keys.
  openbox --replace --sm-disable >/dev/null 2>"$work/openbox2.err" &
  replacing=$!
  replaced() { ! kill -0 "$wm_pid" 2>/dev/null; }
  poll 200 replaced || fail "openbox --replace did not replace the first openbox"
  wait "$wm_pid" 2>/dev/null
  wm_pid=$replacing
  running || fail "the program ended when openbox was replaced"
  poll 200 managed || fail "the new openbox does not manage the main frame"
  poll 100 unframed "$window" || fail "the new openbox drew a frame of its own around the main frame"
  takes_keys "after openbox --replace"
  say "openbox --replace: the program runs on, managed again, and takes keys"
  finish
  say "closed by openbox's request; exit status 0"
  stop "$wm_pid"; wm_pid=""
  stop "$xvfb_pid"; xvfb_pid=""
else
  say "openbox or wmctrl is not installed: no run under openbox (scripts/deps installs them)"
fi

# ==== twm =====================================================================================

if command -v twm >/dev/null; then
  start_display
  twm >/dev/null 2>"$work/twm.err" &
  wm_pid=$!
  start t1
  twm_frames() { ! xwininfo -id "$window" -tree 2>/dev/null | grep -q 'Parent window id: 0x[0-9a-f]* (the root window)'; }
  poll 200 twm_frames || fail "twm did not take the main frame"
  read -r wl wt _ _ <<<"$(geometry "$window")"
  twm_rect="$wl $wt $fw $fh"
  xdotool windowfocus --sync "$window" 2>/dev/null
  frame_rect_twm() { [[ "$(geometry "$window")" == "$twm_rect" ]]; }
  # Without EWMH the program's maximise is the program's alone; the window says it itself.
  keys alt+F10
  poll 100 maximised_state "$window" || fail "under twm Alt+F10 did not set _NET_WM_STATE_MAXIMIZED_*"
  keys alt+F5
  poll 100 normal_state "$window" || fail "under twm Alt+F5 did not clear _NET_WM_STATE_MAXIMIZED_*"
  poll 100 frame_rect_twm || fail "under twm Alt+F5 left the window at $(geometry "$window"), not $twm_rect"
  say "under twm: Alt+F10 and Alt+F5 set and cleared the window's own _NET_WM_STATE"
  frame_rect=$twm_rect
  iconify_from_manager twm xdotool windowmap "$window"
  dialog_transient twm

  # twm ends: the program goes on and still takes keys.
  stop "$wm_pid"; wm_pid=""
  running || fail "the program ended when twm exited"
  unmanaged() { xwininfo -id "$window" -tree 2>/dev/null | grep -q 'Parent window id: 0x[0-9a-f]* (the root window)'; }
  poll 100 unmanaged || fail "the main frame was not given back to the root when twm exited"
  read -r wl wt _ _ <<<"$(geometry "$window")"
  twm_rect="$wl $wt $fw $fh"
  frame_rect="$wl $wt $fw $fh"
  keyboard_follows_clicks "after twm exited"
  say "twm exited: the program runs on, its frame at $frame_rect, and takes keys"
  finish
  say "closed after twm's exit; exit status 0"
else
  say "twm is not installed: no run under twm (scripts/deps installs it)"
fi

passed=1
say "passed"
