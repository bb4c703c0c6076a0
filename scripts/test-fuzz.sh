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
python3 - "$corpus" <<'PY'
import struct, sys, os
d = sys.argv[1]
state = struct.pack('<iif9d', 718, 271, 1.0, 3.0, 2.0, 0.0, 20.0, 100.0, 0.0, 0.0, 1.0, 0.0)
for n in (0, 4, 8, 12, 36, 84):
    open(os.path.join(d, 'seed%d' % n), 'wb').write(state[:n])
open(os.path.join(d, 'seed-long'), 'wb').write(state + b'\xff' * 16)
PY

ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/varnel_fuzz_setchunk" -runs="$runs" -seed=1 -max_len=256 -print_final_stats=1 "$corpus"
