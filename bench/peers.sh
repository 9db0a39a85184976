# shellcheck shell=bash
# What the scripts that time Pagrel's first text against xterm -e less share: sourced after
# bench/xvfb.sh, with the display started, never run.
#   source "$root/bench/peers.sh"
# gives
#   pagrel_client PAGREL FILE WxH   the main client area in the main frame as a first start on a
#                                   screen of WxH places it: "X Y W H" from the frame's top-left
#                                   corner, and the frame's "W H" on a second line
#   xterm_cells PROBE W H FILE      an xterm -e less of W x H pixels as near as its cells allow:
#                                   "COLSxROWS X Y" (X, Y: where its text begins)
# so that both programs are timed in windows of the same size, through a box of the same size
# at the top of the area that shows the text (x11_probe --box).

# pagrel_client PAGREL FILE WxH
pagrel_client() {
  local dir program
  program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  dir=$(mktemp -d "$work/client.XXXXXX")
  mkdir "$dir/c"
  cp "$2" "$dir/c/FILE.TXT"
  echo "dump $dir/tree.json" >"$dir/script"
  (cd "$dir/c" && PAGREL_BACKEND=headless PAGREL_SCREEN=$3 PAGREL_SCRIPT="$dir/script" \
     PAGREL_DRIVES="C=$dir/c" PAGREL_PROFILE="$dir/OS2.INI" "$program" -js FILE.TXT >/dev/null 2>&1) ||
    { echo "pagrel_client: the headless start failed" >&2; return 1; }
  # Rectangles in the dump are [left, bottom, width, height], y upward on the screen.
  python3 - "$dir/tree.json" <<'EOF'
import json, sys
tree = json.load(open(sys.argv[1]))
by_handle = {w["handle"]: w for w in tree["windows"]}
client = [w for w in tree["windows"] if w["class"] == "Pagrel"][0]
frame = by_handle[client["parent"]]
fl, fb, fw, fh = frame["rect"]
cl, cb, cw, ch = client["rect"]
print(cl - fl, (fb + fh) - (cb + ch), cw, ch)
print(fw, fh)
EOF
}

# xterm_size PROBE GEOMETRY FILE: "W H" of an xterm -e less of those cells.
xterm_size() {
  "$1" --settle 0 -- xterm -geometry "$2" -e less "$3" 2>/dev/null |
    sed -n 's/^window: \([0-9]*\) x \([0-9]*\)$/\1 \2/p'
}

# xterm_cells PROBE W H FILE
xterm_cells() {
  local small large
  small=$(xterm_size "$1" 40x10 "$4")
  large=$(xterm_size "$1" 80x30 "$4")
  [[ -n "$small" && -n "$large" ]] || { echo "xterm_cells: xterm showed no text" >&2; return 1; }
  awk -v s="$small" -v l="$large" -v w="$2" -v h="$3" 'BEGIN {
    split(s, a, " "); split(l, b, " ")
    cw = (b[1] - a[1]) / 40; ch = (b[2] - a[2]) / 20      # a cell
    bw = a[1] - 40 * cw; bh = a[2] - 10 * ch              # both borders
    printf "%dx%d %d %d\n", (w - bw) / cw + 0.5, (h - bh) / ch + 0.5, bw / 2, bh / 2 }'
}
