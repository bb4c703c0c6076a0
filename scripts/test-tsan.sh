#!/usr/bin/env bash
# The stress test under ThreadSanitizer: several plug-in instances rendering on threads of
# their own while other threads change parameters and restore states, the main thread serving
# their timers. Any report fails the stage.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_SANITIZE=thread \
  -DVARNEL_BUILD_BENCH=OFF >/dev/null
# Only what the stress test loads: the bundle and the test program.
cmake --build build-tsan -j"$jobs" --target Varnel varnel_host_stress_tests

TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  ctest --test-dir build-tsan -L stress --output-on-failure
