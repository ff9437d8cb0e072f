#!/usr/bin/env bash
# Installs the Debian packages the project needs (only the missing ones), then configures a
# release build into build/ and builds the game and its two servers there (benchmarks build on
# request: cmake --build build --target benchmarks). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libasio-dev libwebsocketpp-dev libsqlite3-dev libcli11-dev libssl-dev
  libicu-dev
  # The second toolchain, which scripts/test.sh checks the room digests with.
  clang libc++-dev libc++abi-dev
  # The arm64 build and its runs under qemu, which scripts/test.sh checks the same goldens with.
  g++-aarch64-linux-gnu qemu-user
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

[ -n "${SKIP_BUILD:-}" ] && exit 0
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVIA_BENCH=ON >/dev/null
cmake --build build --target quorvia quorvia-match-server quorvia-backend-server
