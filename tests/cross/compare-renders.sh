#!/usr/bin/env bash
# Usage: compare-renders.sh NATIVE-HOST SIGNAL-TOOL BUNDLE WORKDIR -- CROSS-HOST-COMMAND...
#
# Renders the same fixed inputs at several settings with the native host and
# with the cross-built host (both load their own Varnel.so from BUNDLE) and
# fails unless every pair of output files is byte for byte the same.
set -euo pipefail
[ "$#" -ge 6 ] && [ "$5" = "--" ] ||
  { echo "usage: $0 NATIVE-HOST SIGNAL-TOOL BUNDLE WORKDIR -- CROSS-HOST-COMMAND..." >&2; exit 2; }
native_host=$1 signal=$2 bundle=$3 work=$4
shift 5
cross_host=("$@")

rm -rf "$work"
mkdir -p "$work"
"$signal" "$work/stereo48.wav" 2 48000 3 1
"$signal" "$work/key48.wav" 1 48000 3 2
"$signal" "$work/mono44.wav" 1 44100 2 3
cat >"$work/moves.txt" <<'EOF'
0.0 Threshold 0.2
0.7 Threshold 1.5
1.1 Oversampling 1
1.3 Compression 40
1.9 Oversampling 0
2.2 Mix 35
2.5 Bypass 0
2.8 Bypass 1
EOF

# name | input | host options
cases=(
  "defaults|stereo48|"
  "defaults-os|stereo48|--set Oversampling=1"
  "medium|stereo48|--set Threshold=0.5 --set Compression=6"
  "medium-os|stereo48|--set Threshold=0.5 --set Compression=6 --set Oversampling=1"
  "deep-os|stereo48|--set Threshold=-1 --set Compression=20 --set Output_Gain=6 --set HPF=150 --set Mix=70 --set Oversampling=1"
  "sidechain|stereo48|--set Threshold=0.3 --set Compression=8 --sidechain $work/key48.wav --ext-sidechain"
  "sidechain-os|stereo48|--set Threshold=0.3 --set Compression=8 --set Oversampling=1 --sidechain $work/key48.wav --ext-sidechain"
  "automation|stereo48|--automation $work/moves.txt"
  "mono44-os|mono44|--set Threshold=0 --set Compression=4 --set Oversampling=1"
  "odd-blocks-os|stereo48|--set Threshold=0.5 --set Compression=6 --set Oversampling=1 --block 37"
)

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name input options <<<"$entry"
  read -r -a opts <<<"$options"
  # "Output Gain" has a space; the table writes it with an underscore.
  opts=("${opts[@]//Output_Gain/Output Gain}")
  in=$work/$input.wav
  "$native_host" render "$in" "$work/$name.native.wav" --float --bundle "$bundle" --quiet "${opts[@]}"
  "${cross_host[@]}" render "$in" "$work/$name.cross.wav" --float --bundle "$bundle" --quiet "${opts[@]}"
  if cmp -s "$work/$name.native.wav" "$work/$name.cross.wav"; then
    echo "identical: $name ($(stat -c %s "$work/$name.native.wav") bytes)"
  else
    echo "DIFFERENT: $name: $(cmp "$work/$name.native.wav" "$work/$name.cross.wav" 2>&1 | head -1)" >&2
    failed=1
  fi
done

# Guard against settings that silently did nothing: then every case would
# match its twin trivially.
for pair in "defaults medium" "defaults defaults-os" "medium sidechain"; do
  read -r a b <<<"$pair"
  if cmp -s "$work/$a.native.wav" "$work/$b.native.wav"; then
    echo "renders $a and $b are the same: the host ignored a setting" >&2
    failed=1
  fi
done
exit "$failed"
