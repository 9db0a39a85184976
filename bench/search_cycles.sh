#!/usr/bin/env bash
# The search as a user meets it, end to end: the headless program on 64 KB of lines of a, a
# script of 300 Find cycles (F7, the phrase typed, Enter, the "Cannot find" box closed, the
# dialog closed), once with a phrase that nearly matches everywhere (a^29 b a: its first two
# characters and its last stand at nearly every position) and once with one of the same length
# whose first character the file never holds (b a^30). Whole runs, the two taken in turn; the
# ratio of each pair, then their median.
#   bench/search_cycles.sh [PAGREL_BINARY [RUNS]]
# Prints "search cycles: RATIO (ADVERSARIAL ms / BENIGN ms)".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build-release/pagrel}
runs=${2:-7}
cycles=300

command -v python3 >/dev/null || { echo "search cycles: python3 is missing (scripts/deps)" >&2; exit 1; }
[[ -x "$binary" ]] || { echo "search cycles: no program at $binary" >&2; exit 1; }
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "search cycles: RUNS must be a positive number" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$cycles" <<'EOF'
import sys
work, cycles = sys.argv[1], int(sys.argv[2])
line = "a" * 70 + "\r\n"
with open(work + "/lines.txt", "w", newline="") as f:
    f.write((line * (65535 // len(line) + 1))[:65535])
for name, phrase in (("adversarial", "a" * 29 + "ba"), ("benign", "b" + "a" * 30)):
    with open("%s/%s.script" % (work, name), "w") as f:
        for _ in range(cycles):
            f.write("key F7\ntype %s\nkey Enter\nkey Enter\nkey Esc\n" % phrase)
        f.write("dump %s/%s.json\n" % (work, name))
EOF

export PAGREL_BACKEND=headless
export PAGREL_PROFILE="$work/OS2.INI"
export PAGREL_DRIVES="C=$work"
export XDG_CACHE_HOME="$work/cache"
unset PAGREL_SNAPSHOT PAGREL_SCREEN
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# One run of the script NAME: prints its microseconds. The program ends with status 0.
one_run() {
  local start end status=0
  start=$(date +%s%N)
  (cd "$work" && PAGREL_SCRIPT="$work/$1.script" exec "$binary" -js "$work/lines.txt" \
      >"$work/stdout" 2>"$work/stderr") || status=$?
  end=$(date +%s%N)
  if [[ $status -ne 0 ]]; then
    echo "search cycles: the program ended with status $status" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  echo $(( (end - start) / 1000 ))
}

# A first run of each, not counted, checks that the phrase was not found and the dialog closed.
for name in adversarial benign; do
  one_run "$name" >/dev/null
  python3 - "$work/$name.json" <<'EOF' || { echo "search cycles: the $name script did not end as a Find cycle should" >&2; exit 1; }
import json, sys
tree = json.load(open(sys.argv[1]))
shown = [w for w in tree["windows"] if w.get("class") == "#dialog" and w.get("visible")]
sys.exit(1 if shown else 0)
EOF
done

adversarial=()
benign=()
ratios=()
for _ in $(seq "$runs"); do
  a=$(one_run adversarial)
  b=$(one_run benign)
  adversarial+=("$a")
  benign+=("$b")
  ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
done
ms() { printf '%s\n' "$@" | median | awk '{printf "%.1f", $1 / 1000}'; }
echo "search cycles: $(printf '%s\n' "${ratios[@]}" | median | awk '{printf "%.2f", $1}')" \
     "($(ms "${adversarial[@]}") ms / $(ms "${benign[@]}") ms; $cycles Find cycles, median of $runs pairs)"
