#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers, coverage
# on the whole plug-in) and runs each for a fixed number of inputs from a fixed seed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz
runs=${VARNEL_FUZZ_RUNS:-200000}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVARNEL_BUILD_FUZZ=ON -DVARNEL_BUILD_BENCH=OFF -DVARNEL_SANITIZE=address,undefined \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target varnel_fuzz_setchunk varnel_fuzz_seeds

# Seeds: the states a default instance saves, and one of every short length class.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$build/fuzz/varnel_fuzz_seeds" "$corpus"

# A crash report names its source lines.
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/varnel_fuzz_setchunk" -runs="$runs" -seed=1 -max_len=256 -print_final_stats=1 "$corpus"
