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
cmake --build "$build" --target varnel_fuzz_setchunk

# Seeds: a whole default state, and one of every short length class.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# 718, 271, 1.0f, then the nine default values as little-endian doubles.
z='\x00\x00\x00\x00\x00\x00\x00\x00'
printf '%b' '\xce\x02\x00\x00\x0f\x01\x00\x00\x00\x00\x80\x3f' \
  '\x00\x00\x00\x00\x00\x00\x08\x40' '\x00\x00\x00\x00\x00\x00\x00\x40' "$z" \
  '\x00\x00\x00\x00\x00\x00\x34\x40' '\x00\x00\x00\x00\x00\x00\x59\x40' "$z" "$z" \
  '\x00\x00\x00\x00\x00\x00\xf0\x3f' "$z" >"$corpus/seed84"
for n in 0 4 8 12 36; do head -c "$n" "$corpus/seed84" >"$corpus/seed$n"; done
{ cat "$corpus/seed84"; printf '%b' '\xff\xff\xff\xff\xff\xff\xff\xff'; } >"$corpus/seed-long"

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/varnel_fuzz_setchunk" -runs="$runs" -seed=1 -max_len=256 -print_final_stats=1 "$corpus"
