# What the benchmarks that run under a private Xvfb share: sourced, never run.
#   source "$root/bench/xvfb.sh" NAME
# gives need_tools TOOL... (exit with a line naming the missing one), a work folder $work that
# goes at exit with the program $app_pid and the display $xvfb_pid, and start_display WxH [ERRORS]
# (DISPLAY set to it; ERRORS takes Xvfb's stderr).
bench_name=$1
work=$(mktemp -d)
xvfb_pid=""
app_pid=""

need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$bench_name: $tool is missing (scripts/deps)" >&2; exit 1; }
  done
}

stop_display() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}

bench_cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  stop_display
  rm -rf "$work"
}
trap bench_cleanup EXIT

start_display() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>"${2:-/dev/null}" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  if [[ ! -s "$work/display" ]]; then
    [[ -n "${2:-}" ]] && cat "$2" >&2
    echo "$bench_name: Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$(head -1 "$work/display")"
  rm -f "$work/display"
}
