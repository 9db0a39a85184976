#!/usr/bin/env bash
# The X11 back end's start beside its peers, timed from outside (bench/x11/x11_probe polls the
# window's pixels until its text shows): Pagrel, xedit and xterm -e less on the same file on a
# 1024 × 768 Xvfb, taken in turn; their peak memory to that first text; the shared libraries
# each has mapped then (/proc/PID/maps); Pagrel left idle with its window open for 30 s, its
# context switches and processor time before and after (/proc/PID/status and stat); and how
# soon it ends after Alt+F4.
#   bench/x11_startup.sh PAGREL_BINARY X11_PROBE FILE [RUNS]
# Prints one line a figure:
#   first text: P ms pagrel, E ms xedit, T ms xterm (medians)
#   first text / xedit: R
#   first text / xterm: R
#   peak memory: P MB pagrel, E MB xedit, T MB xterm (medians)
#   peak memory / xedit: R
#   libraries: P pagrel, E xedit, T xterm
#   idle 30 s: S context switches, C ms processor time
#   close: N ms from Alt+F4 (once xdotool has sent it) to the end of the process
# Exit status 0, or 1 with a line that says why (a tool missing: "... is missing").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pagrel=$1
probe=$2
file=$3
runs=${4:-7}
source "$root/bench/xvfb.sh" bench/x11_startup.sh
need_tools Xvfb xterm less xedit xdotool
[[ -x "$probe" ]] || { echo "bench/x11_startup.sh: x11_probe is missing (no X11 development files at build time)" >&2; exit 1; }

start_display 1024x768 "$work/xvfb.err"
export PAGREL_BACKEND=x11 PAGREL_SCALE=1
unset PAGREL_SCRIPT PAGREL_SNAPSHOT PAGREL_SCREEN PAGREL_DESKTOP PAGREL_REPORT_FIRST_FRAME
# A font list of this run's own, made by a first start that is not counted: every counted start
# reads it, as every start but the first after a font change does.
export XDG_CACHE_HOME=$work/cache

median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print ""; else print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
field() { sed -n "s/^$2: \([0-9.]*\).*/\1/p" "$1"; }   # field FILE NAME

# The shared libraries a process has mapped: each file once.
libraries='printf "libraries: %s\n" "$(awk '"'"'$6 ~ /\.so($|\.)/ {print $6}'"'"' /proc/$PROBE_PID/maps | sort -u | wc -l)"'

# probe_one NAME RUN [PROBE OPTIONS...]: one launch of NAME on the file into $work/NAME-RUN.txt.
probe_one() {
  local name=$1 run=$2; shift 2
  local program
  case $name in
    pagrel) program=("$pagrel" -js "$file"); set -- --box "$pagrel_box" "$@" ;;
    xedit) program=(xedit "$file"); set -- --any-client 1 "$@" ;;
    xterm) program=(xterm -e less "$file") ;;
  esac
  PAGREL_PROFILE="$work/OS2-$run.INI" "$probe" --settle 0 "$@" -- "${program[@]}" \
    >"$work/$name-$run.txt" 2>"$work/$name-$run.err" ||
    { echo "bench/x11_startup.sh: $name: $(tail -n 1 "$work/$name-$run.err")" >&2; exit 1; }
}

# Pagrel's text area, from a headless start on a screen of the display's size: its first text is
# read there, as the other benchmarks read it, not over its title and menu bars.
source "$root/bench/peers.sh"
pagrel_client "$pagrel" "$file" 1024x768 >"$work/client" || exit 1
{ read -r cx cy cw ch && read -r _ _; } <"$work/client"
pagrel_box="$cx,$cy,$cw,$(( ch < 120 ? ch : 120 ))"

names=(pagrel xedit xterm)
probe_one pagrel warm
for run in $(seq "$runs"); do
  for name in "${names[@]}"; do probe_one "$name" "$run" --before "$libraries"; done
done
declare -A frame peak libs
for name in "${names[@]}"; do
  frame[$name]=$(for run in $(seq "$runs"); do field "$work/$name-$run.txt" "first frame"; done | median)
  peak[$name]=$(for run in $(seq "$runs"); do field "$work/$name-$run.txt" "peak memory"; done | median)
  libs[$name]=$(for run in $(seq "$runs"); do field "$work/$name-$run.txt" "libraries"; done | median)
done
# The ratio of each pair taken in turn, then their median.
pair_ratio() {   # pair_ratio PEER FIELD
  for run in $(seq "$runs"); do
    ratio "$(field "$work/pagrel-$run.txt" "$2")" "$(field "$work/$1-$run.txt" "$2")"; echo
  done | median
}
echo "first text: ${frame[pagrel]} ms pagrel, ${frame[xedit]} ms xedit, ${frame[xterm]} ms xterm (medians of $runs)"
printf 'first text / xedit: %.2f\n' "$(pair_ratio xedit "first frame")"
printf 'first text / xterm: %.2f\n' "$(pair_ratio xterm "first frame")"
echo "peak memory: ${peak[pagrel]} MB pagrel, ${peak[xedit]} MB xedit, ${peak[xterm]} MB xterm (medians of $runs)"
printf 'peak memory / xedit: %.2f\n' "$(pair_ratio xedit "peak memory")"
echo "libraries: ${libs[pagrel]} pagrel, ${libs[xedit]} xedit, ${libs[xterm]} xterm"

# Idle: what the process has used after its start has settled, and 30 s later.
used='awk '"'"'/^(voluntary|nonvoluntary)_ctxt_switches:/ {n += $2} END {printf "switches %d\n", n}'"'"' /proc/$PROBE_PID/status
      awk '"'"'{sub(/^.*\) /, ""); split($0, f, " "); printf "ticks %d\n", f[12] + f[13]}'"'"' /proc/$PROBE_PID/stat'
probe_one pagrel idle --settle 1000 --before "{ $used; } >$work/idle-a; sleep 30; { $used; } >$work/idle-b"
grows() { echo $(( $(sed -n "s/^$1 //p" "$work/idle-b") - $(sed -n "s/^$1 //p" "$work/idle-a") )); }
ticks=$(grows ticks)
echo "idle 30 s: $(grows switches) context switches, $(( ticks * 1000 / $(getconf CLK_TCK) )) ms processor time"

# Closing: Alt+F4 sent, then the process polled until it has ended (a zombie its parent, the
# probe, has not yet reaped, as the probe waits for this command). The time counts from when
# xdotool has sent the key, so its own start is not counted.
close='xdotool windowfocus --sync "$PROBE_WINDOW"; xdotool key alt+F4; start=$(date +%s%N)
  while [ -e /proc/$PROBE_PID ] && [ "$(cut -d" " -f3 /proc/$PROBE_PID/stat 2>/dev/null)" != Z ]; do
    [ $(( $(date +%s%N) - start )) -gt 5000000000 ] && break; done
  echo "closed: $(( ($(date +%s%N) - start) / 1000000 ))"'
for run in $(seq "$runs"); do probe_one pagrel "close$run" --settle 200 --before "$close"; done
echo "close: $(for run in $(seq "$runs"); do field "$work/pagrel-close$run.txt" closed; done | median) ms from Alt+F4 sent to the end of the process (median of $runs)"
