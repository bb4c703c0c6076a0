#!/usr/bin/env bash
# Usage: compare-output.sh NATIVE-COMMAND... -- CROSS-COMMAND...
# Runs both commands and fails, showing the differing lines, unless their
# standard output is byte for byte the same.
set -euo pipefail
native=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do native+=("$1"); shift; done
[ "$#" -gt 1 ] || { echo "usage: $0 NATIVE-COMMAND... -- CROSS-COMMAND..." >&2; exit 2; }
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"${native[@]}" >"$tmp/native"
"$@" >"$tmp/cross"
if ! cmp -s "$tmp/native" "$tmp/cross"; then
  echo "output differs between $(uname -m) and the cross build:" >&2
  diff "$tmp/native" "$tmp/cross" >&2 || true
  exit 1
fi
echo "identical: $(wc -l <"$tmp/native") lines"
