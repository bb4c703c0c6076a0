#!/usr/bin/env bash
# Cross-builds the whole tree for arm64 into build-arm64, adds its Varnel.so to
# the native bundle in build/, runs the arm64 tests under qemu user mode and
# checks that both architectures compute the same output bits.
#
#   bash scripts/test-arm64.sh            install what is missing, build, test
#   bash scripts/test-arm64.sh --install  only install the arm64 packages
#   source scripts/test-arm64.sh          only define varnel_install_arm64

varnel_arm64_packages=(
  g++-aarch64-linux-gnu qemu-user
  libstdc++-12-dev:arm64
  libsndfile1-dev:arm64
  libcairo2-dev:arm64 libfreetype-dev:arm64 libx11-dev:arm64 libstb-dev:arm64
)
# Bookworm has an arm64 GoogleTest; where it lacks one, build it from the
# sources that the native libgtest-dev ships.
varnel_arm64_gtest_packages=(libgtest-dev:arm64 libgmock-dev:arm64)

varnel_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Idempotent: a second run only asks dpkg.
varnel_install_arm64() {
  local sudo="" updated=0 missing=() p
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
    $sudo apt-get update -q
    updated=1
  fi
  for p in "${varnel_arm64_packages[@]}" "${varnel_arm64_gtest_packages[@]}"; do
    varnel_installed "$p" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  ((updated)) || $sudo apt-get update -q
  if ! apt-cache show libgtest-dev:arm64 >/dev/null 2>&1; then
    local filtered=()
    for p in "${missing[@]}"; do
      [[ " ${varnel_arm64_gtest_packages[*]} " == *" $p "* ]] || filtered+=("$p")
    done
    missing=("${filtered[@]}")
  fi
  echo "arm64: installing ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

if [[ "${BASH_SOURCE[0]}" != "$0" ]]; then
  return 0
fi
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
native=${VARNEL_NATIVE_BUILD:-$root/build}   # the lead's test.sh has built it already
cross=${VARNEL_CROSS_BUILD:-$root/build-arm64}
toolchain=$root/cmake/toolchain-aarch64.cmake

started=$(date +%s)
varnel_install_arm64
echo "arm64: packages ready after $(($(date +%s) - started)) s"
[ "${1:-}" = "--install" ] && exit 0

gtest_args=()
if ! varnel_installed libgtest-dev:arm64; then
  prefix=$cross/googletest
  if [ ! -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "arm64: building GoogleTest from /usr/src/googletest"
    cmake -S /usr/src/googletest -B "$cross/googletest-build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
    cmake --build "$cross/googletest-build" --target install >/dev/null
  fi
  gtest_args=(-DGTest_DIR="$prefix/lib/cmake/GTest")
fi

# The native bundle and programs are what the arm64 ones are compared with.
if [ ! -f "$native/build.ninja" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$native" -j"$jobs"

cmake -S . -B "$cross" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_BUILD_BENCH=OFF \
  -DVARNEL_BUNDLE_DIR="$native/Varnel.aaxplugin" -DVARNEL_NATIVE_BUILD_DIR="$native" \
  "${gtest_args[@]}" >/dev/null
cmake --build "$cross" -j"$jobs"
echo "arm64: built after $(($(date +%s) - started)) s"

# Thread-sanitizer stress tests belong to their own stage.
ctest --test-dir "$cross" -j"$jobs" --output-on-failure --label-exclude 'stress'
echo "arm64: stage took $(($(date +%s) - started)) s"
