#!/usr/bin/env bash
# Walks every authored room tree (data/rooms and data/test-rooms) with the seeds 1 to 100 by
# touches alone and prints, per tree, the seeds walked to the door, the frames the walks took
# (least, median, most) and each failure with its seed. Not part of the tests: it takes a while.
#
#   scripts/walk_all_rooms.sh [quorvia binary] [first seed] [last seed]
#
# The binary defaults to build/quorvia (scripts/setup.sh builds it); WALK_JOBS walks at once
# (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
quorvia=${1:-build/quorvia}
first=${2:-1}
last=${3:-100}
jobs=${WALK_JOBS:-4}
if [ ! -x "$quorvia" ]; then
  echo "no quorvia binary at $quorvia (run scripts/setup.sh, or name one)" >&2
  exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One walk: its result line, "<tree> <seed> ok <frames>" or "<tree> <seed> fail <reason>".
walk() {
  local quorvia=$1 tree=$2 seed=$3 theme result
  theme=$(echo "$tree" | sed -E 's#^data/(test-)?rooms/(Tutorial/)?([^/]+)/.*#\3#')
  if result=$("$quorvia" walk-room --scene "$theme" --tree "$tree" --seed "$seed" 2>&1); then
    echo "$tree $seed ok $(echo "$result" | sed -nE 's/^walk-room: out through the door at frame ([0-9]+):.*/\1/p')"
  else
    echo "$tree $seed fail $(echo "$result" | grep '^walk-room: ' | grep -v 'without a backend' | tail -1 | sed 's/^walk-room: //')"
  fi
}
export -f walk

find data/rooms data/test-rooms -name '*.tree' 2>/dev/null | sort >"$out/trees"
while read -r tree; do
  for seed in $(seq "$first" "$last"); do echo "$quorvia $tree $seed"; done
done <"$out/trees" | xargs -P "$jobs" -n 3 bash -c 'walk "$@"' _ >"$out/results"

failed=0
while read -r tree; do
  walked=$(awk -v t="$tree" '$1 == t && $3 == "ok"' "$out/results" | wc -l)
  total=$(awk -v t="$tree" '$1 == t' "$out/results" | wc -l)
  frames=$(awk -v t="$tree" '$1 == t && $3 == "ok" { print $4 }' "$out/results" | sort -n)
  if [ -n "$frames" ]; then
    count=$(echo "$frames" | wc -l)
    least=$(echo "$frames" | head -1)
    most=$(echo "$frames" | tail -1)
    median=$(echo "$frames" | sed -n "$(( (count + 1) / 2 ))p")
    echo "$tree: $walked of $total seeds walked, frames $least / $median / $most (least / median / most)"
  else
    echo "$tree: $walked of $total seeds walked"
  fi
  awk -v t="$tree" '$1 == t && $3 == "fail" { $1 = ""; $3 = ""; print "  seed" $0 }' "$out/results" | sort -n -k2
  [ "$walked" -eq "$total" ] || failed=1
done <"$out/trees"
exit "$failed"
