#!/usr/bin/env bash
# Runs a build's room-digest command over both golden case files (the rooms built from fixed
# trees and the generated rooms) and compares everything it writes with the goldens the g++ tests
# read. Usage: scripts/check_digests.sh <label> <build dir> [runner ...], the runner (qemu for a
# cross build) put before the program. Exits 1, the diff printed, when anything differs; with
# QUIET set only the names of the differing files are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
label=$1
build=$2
shift 2

rooms=tests/fixtures/room_digests
generation=tests/fixtures/room_generation
rm -rf "$build/digests" "$build/generation"
# The builds' log lines go to a file; a case that fails is named by the command's own lines.
log=$build/room-digest.log
if ! "$@" "$build/quorvia" room-digest --cases "$rooms/cases.txt" --out-dir "$build/digests" 2>"$log" ||
  ! "$@" "$build/quorvia" room-digest --generation-cases "$generation/cases.txt" --out-dir "$build/generation" \
    2>>"$log"; then
  grep '^room-digest:' "$log" >&2 || true
  echo "$label room-digest failed (its log: $log)" >&2
  exit 1
fi
differ=0
for pair in "$rooms/digests:$build/digests" "$generation/goldens:$build/generation"; do
  if [ -n "${QUIET:-}" ]; then
    diff -rq "${pair%%:*}" "${pair#*:}" || differ=1
  else
    diff -ru "${pair%%:*}" "${pair#*:}" || differ=1
  fi
done
if ((differ)); then
  echo "$label room digests or generated rooms differ from the goldens (diff above)" >&2
  exit 1
fi
echo "$label room digests and generated rooms match the goldens"
