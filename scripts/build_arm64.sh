#!/usr/bin/env bash
# Cross-builds the digest-only program for arm64 into the given folder (the compiler given as a
# second argument, else the toolchain file's) and checks that it is an AArch64 program without a
# fused multiply-add: both players must compute the same floats, and a contracted a*b+c rounds
# once where the other player's rounds twice (FUSED_EXPECTED set: the count is only printed).
# The arm64 OpenSSL and ICU the program links are unpacked once into build-arm64/sysroot:
# installing libssl-dev:arm64 would upgrade the host's libc6, libssl3 and openssl to the arm64
# packages' version.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
sysroot=$PWD/build-arm64/sysroot

if ! [ -f "$sysroot/usr/lib/aarch64-linux-gnu/libssl.so.3" ] || ! [ -f "$sysroot/usr/include/openssl/ssl.h" ] ||
  ! [ -e "$sysroot/usr/lib/aarch64-linux-gnu/libicuuc.so" ] || ! [ -f "$sysroot/usr/include/unicode/uchar.h" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
  fi
  $sudo apt-get update -qq
  packages=$(mktemp -d)
  (cd "$packages" && apt-get download -qq libssl-dev:arm64 libssl3:arm64 libicu-dev:arm64 libicu72:arm64 2>/dev/null)
  rm -rf "$sysroot"
  mkdir -p "$sysroot"
  for deb in "$packages"/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
  rm -rf "$packages"
fi

compiler=()
[ -n "${2:-}" ] && compiler=(-DCMAKE_CXX_COMPILER="$2")
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake "${compiler[@]}" \
  -DQUORVIA_ARM64_SYSROOT="$sysroot" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
  -DQUORVIA_DIGEST_ONLY=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 >/dev/null
cmake --build "$build" --target quorvia
if ! readelf -h "$build/quorvia" | grep -q 'Machine:.*AArch64'; then
  echo "$build/quorvia is not an AArch64 program" >&2
  exit 1
fi
fused=$(aarch64-linux-gnu-objdump -d "$build/quorvia" | grep -cE $'\t(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)[ \t]' || true)
echo "arm64 fused multiply-adds in $build/quorvia: $fused"
if [ -z "${FUSED_EXPECTED:-}" ] && [ "$fused" != 0 ]; then
  echo "the arm64 program holds fused multiply-adds: a flag of the project does not reach every target" >&2
  exit 1
fi
