#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the extra
# stages: thread sanitizer stress, fuzzing, arm64.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

bash scripts/setup.sh

stage() { echo; echo "==== $* ===="; }

stage "build (release)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

stage "tests (release)"
ctest --test-dir build -j"$jobs" --output-on-failure --label-exclude 'stress|slow-sanitizer'

stage "build (address and undefined-behaviour sanitizers)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=address,undefined \
  -DVARNEL_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"

stage "tests (address and undefined-behaviour sanitizers)"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer # reports name their source lines
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j"$jobs" --output-on-failure --label-exclude 'stress|no-sanitizer'

# Further stages live in their own scripts so each stays readable.
for extra in scripts/test-tsan.sh scripts/test-fuzz.sh scripts/test-arm64.sh; do
  stage "$(basename "$extra" .sh)"
  bash "$extra"
done

echo
echo "all test stages passed"
