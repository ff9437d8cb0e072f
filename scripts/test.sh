#!/usr/bin/env bash
# Configures and builds the sanitizer build in build-test/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

# A fresh machine may lack the packages: install them first (quiet when nothing is missing).
if ! command -v ninja >/dev/null || ! command -v ld.lld >/dev/null || ! [ -f /usr/include/CLI/CLI.hpp ] ||
  ! [ -f /usr/include/websocketpp/version.hpp ] || ! command -v clang++ >/dev/null ||
  ! command -v aarch64-linux-gnu-g++ >/dev/null || ! command -v qemu-aarch64 >/dev/null; then
  SKIP_BUILD=1 bash scripts/setup.sh
fi

# Sources compile in batches of eight (a unity build): each batch parses and generates the
# headers' inline code once, not once per source, which more than halves the build's time.
# Line tables (-g1) are all a sanitizer report needs; full debug info costs a fifth more time.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVIA_SANITIZE=ON -DQUORVIA_BENCH=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" "${unity[@]}" >/dev/null
cmake --build build-test

# A check that failed, or cannot run in CI (rather than pass unseen there), fails the run once
# everything has been shown; elsewhere one that cannot run says it was skipped.
checks=0
skipped() {
  if [ -n "${CI:-}" ]; then
    echo "$1 check cannot run in CI: $2" >&2
    checks=1
    return
  fi
  echo "$1 check skipped: $2"
}

# Two more builds of the room-digest command, each checked against the golden room digests and
# generated rooms that the g++ tests read, are built and checked beside the tests (whose last
# minutes are real-time matches that leave most cores idle):
# - the second toolchain: clang and libc++ (only what the command needs, unoptimised, as compile
#   time counts here);
# - another machine: phones run arm64. The digest-only program is cross-built at -O2 (GCC
#   contracts a*b+c into a fused multiply-add only from -O2, so a lower level could neither show
#   nor lose contraction) and run under qemu; no fused multiply-add may be in it. Release keeps
#   the asserts here: CMAKE_CXX_FLAGS_RELEASE holds no -DNDEBUG.
check_libcxx() {
  cmake -S . -B build-libcxx -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE=-O0 -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
    -DQUORVIA_DIGEST_ONLY=ON "${unity[@]}" >/dev/null
  nice cmake --build build-libcxx --target quorvia
  nice bash scripts/check_digests.sh libc++ build-libcxx
}
check_arm64() {
  nice bash scripts/build_arm64.sh build-arm64
  nice bash scripts/check_digests.sh arm64 build-arm64 qemu-aarch64 -L /usr/aarch64-linux-gnu \
    -E LD_LIBRARY_PATH="$PWD/build-arm64/sysroot/usr/lib/aarch64-linux-gnu"
}
logs=$(mktemp -d)
# The trap's commands must not fail: under errexit a failing one would become the script's status.
trap 'jobs -p | xargs -r kill 2>/dev/null || true; rm -rf "$logs"' EXIT
libcxx_pid=""
if echo 'int main() {}' | clang++ -stdlib=libc++ -x c++ - -o /dev/null 2>/dev/null; then
  check_libcxx >"$logs/libcxx" 2>&1 &
  libcxx_pid=$!
fi
arm64_pid=""
if command -v aarch64-linux-gnu-g++ >/dev/null && command -v qemu-aarch64 >/dev/null; then
  check_arm64 >"$logs/arm64" 2>&1 &
  arm64_pid=$!
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
tests=0
(cd build-test && ctest --output-on-failure -j"$(nproc)") || tests=$?

# A background check's output is shown whole once it ended: its last lines name what failed.
checked() {
  local status=0
  wait "$2" || status=$?
  cat "$logs/$1"
  [ "$status" -eq 0 ] || checks=1
}
if [ -n "$libcxx_pid" ]; then
  checked libcxx "$libcxx_pid"
else
  skipped libc++ "clang++ with libc++ is not installed"
fi
if [ -n "$arm64_pid" ]; then
  checked arm64 "$arm64_pid"
else
  skipped arm64 "aarch64-linux-gnu-g++ or qemu-aarch64 is not installed"
fi
# The failed tests are named again last, below the background checks' output.
if [ "$tests" -ne 0 ] && [ -f build-test/Testing/Temporary/LastTestsFailed.log ]; then
  echo "failed tests:"
  cat build-test/Testing/Temporary/LastTestsFailed.log
fi
[ "$tests" -ne 0 ] && exit "$tests"
exit "$checks"
