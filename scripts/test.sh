#!/usr/bin/env bash
# Configures and builds the sanitizer build in build-test/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

# A fresh machine may lack the packages: install them first (quiet when nothing is missing).
if ! command -v ninja >/dev/null || ! [ -f /usr/include/CLI/CLI.hpp ] || ! [ -f /usr/include/websocketpp/version.hpp ]; then
  SKIP_BUILD=1 bash scripts/setup.sh
fi

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVIA_SANITIZE=ON -DQUORVIA_BENCH=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
cmake --build build-test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-test
ctest --output-on-failure -j"$(nproc)"
