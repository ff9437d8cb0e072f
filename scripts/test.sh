#!/usr/bin/env bash
# Configures and builds the sanitizer build in build-test/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

# A fresh machine may lack the packages: install them first (quiet when nothing is missing).
if ! command -v ninja >/dev/null || ! command -v ld.lld >/dev/null || ! [ -f /usr/include/CLI/CLI.hpp ] || ! [ -f /usr/include/websocketpp/version.hpp ]; then
  SKIP_BUILD=1 bash scripts/setup.sh
fi

# Sources compile in batches of eight (a unity build): each batch parses and generates the
# headers' inline code once, not once per source, which more than halves the build's time.
# Line tables (-g1) are all a sanitizer report needs; full debug info costs a fifth more time.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVIA_SANITIZE=ON -DQUORVIA_BENCH=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" "${unity[@]}" >/dev/null
cmake --build build-test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-test && ctest --output-on-failure -j"$(nproc)")

# The second toolchain: the room-digest command built with clang and libc++ (only what it needs,
# unoptimised, as compile time counts here) must give the fixture rooms' golden digests that the
# g++ tests read.
cases=tests/fixtures/room_digests/cases.txt
if echo 'int main() {}' | clang++ -stdlib=libc++ -x c++ - -o /dev/null 2>/dev/null; then
  cmake -S . -B build-libcxx -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE=-O0 -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
    -DQUORVIA_DIGEST_ONLY=ON "${unity[@]}" >/dev/null
  cmake --build build-libcxx --target quorvia
  rm -rf build-libcxx/digests
  build-libcxx/quorvia room-digest --cases "$cases" --out-dir build-libcxx/digests
  if ! diff -ru "$(dirname "$cases")/digests" build-libcxx/digests; then
    echo "libc++ room digests differ from the goldens (diff above)" >&2
    exit 1
  fi
  echo "libc++ room digests match the goldens"
else
  echo "libc++ room digest check skipped: clang++ with libc++ is not installed"
fi
