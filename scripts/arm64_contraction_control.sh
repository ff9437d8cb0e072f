#!/usr/bin/env bash
# The negative control of the arm64 check, outside CI: the same cross build with floating-point
# contraction forced on must give goldens that differ on at least one case, or the cases hold too
# little inexact arithmetic for the check to see a fused multiply-add. The flag is appended by a
# compiler wrapper: in CMAKE_CXX_FLAGS it would stand before the project's -ffp-contract=off and
# lose. Exits 0 when the control differs, 1 when it matches the goldens.
set -euo pipefail
cd "$(dirname "$0")/.."
build="build-arm64-contract"
mkdir -p "$build"
wrapper=$PWD/$build/contracting-g++
printf '#!/bin/sh\nexec aarch64-linux-gnu-g++ "$@" -ffp-contract=fast\n' >"$wrapper"
chmod +x "$wrapper"
FUSED_EXPECTED=1 bash scripts/build_arm64.sh "$build" "$wrapper"
if QUIET=1 bash scripts/check_digests.sh "arm64 (contraction on)" "$build" qemu-aarch64 -L /usr/aarch64-linux-gnu \
    -E LD_LIBRARY_PATH="$PWD/build-arm64/sysroot/usr/lib/aarch64-linux-gnu"; then
  echo "negative control FAILED: with contraction on the goldens still match; the cases are too exact" >&2
  exit 1
fi
echo "negative control passed: with contraction on the goldens differ"
