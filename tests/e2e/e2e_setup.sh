# What both end-to-end scripts begin with, sourced after they set e2e_name (the prefix of their
# lines) and binary: the tools checked, a work folder, and the processes of the test stopped at
# its end, whatever way it ends. The window manager's process is wm_pid.
say() { echo "$e2e_name: $*"; }
command -v Xvfb >/dev/null || { say "skipped: Xvfb is not installed (Debian package xvfb)"; exit 77; }
command -v xdotool >/dev/null || { say "skipped: xdotool is not installed"; exit 77; }
for tool in import convert python3 xwininfo xprop; do
  command -v "$tool" >/dev/null || { say "FAIL: $tool is missing (scripts/deps installs it)"; exit 1; }
done
[[ -x "$binary" ]] || { say "FAIL: no program at $binary"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
wm_pid=""
passed=0
stop() {   # stop PID: ends a process of this test and waits for it
  if [[ -n "$1" ]] && kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
  fi
}
cleanup() {
  stop "$app_pid"
  stop "$wm_pid"
  stop "$xvfb_pid"
  if [[ $passed -eq 1 ]]; then rm -rf "$work"; else say "screenshots and logs kept in $work"; fi
}
trap cleanup EXIT
