#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers, coverage
# on the whole plug-in) and runs each for a fixed number of inputs from a fixed seed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz
runs=${VARNEL_FUZZ_RUNS:-200000}
# Each input of the block fuzzer renders several blocks, so it runs fewer.
process_runs=${VARNEL_FUZZ_PROCESS_RUNS:-50000}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVARNEL_BUILD_FUZZ=ON -DVARNEL_BUILD_BENCH=OFF -DVARNEL_SANITIZE=address,undefined \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target varnel_fuzz_setchunk varnel_fuzz_seeds varnel_fuzz_process

# Seeds: the states a default instance saves, and one of every short length class.
corpus=$(mktemp -d)
pcorpus=$(mktemp -d)
trap 'rm -rf "$corpus" "$pcorpus"' EXIT
"$build/fuzz/varnel_fuzz_seeds" "$corpus"

# A crash report names its source lines.
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/varnel_fuzz_setchunk" -runs="$runs" -seed=1 -max_len=256 -print_final_stats=1 "$corpus"

# Block fuzzer inputs: a byte below 0x40 changes parameter (byte % 9) to the next byte / 255;
# any other starts a block (odd: with a side chain) of the next two bytes' frames, each three
# big-endian float bit patterns. Seeds: silence, ordinary, NaN, and oversampling on with huge values.
frames() { for ((i = 0; i < $1; i++)); do printf '%b' "$2$2$2"; done; }
{ printf '%b' '\x40\x00\x20'; frames 32 '\x00\x00\x00\x00'; } >"$pcorpus/silence"
{ printf '%b' '\x41\x00\x10'; frames 16 '\x3f\x00\x00\x00'; } >"$pcorpus/ordinary"
{ printf '%b' '\x40\x00\x10'; frames 16 '\x7f\xc0\x00\x00'; } >"$pcorpus/nan"
{ printf '%b' '\x08\xff\x41\x00\x08'; frames 8 '\x7f\x7f\xff\xff'; printf '%b' '\x40\x00\x08'; frames 8 '\x71\x49\xf2\xca'; } >"$pcorpus/huge"

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/varnel_fuzz_process" -runs="$process_runs" -seed=1 -max_len=4096 -print_final_stats=1 "$pcorpus"
