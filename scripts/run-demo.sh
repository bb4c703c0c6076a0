#!/usr/bin/env bash
# The main job: builds everything (the bundle, the host and the demo clip the build
# synthesises), compresses the demo clip through the bundle and prints the summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

mkdir -p out
cp build/demo/varnel-demo.wav out/demo-original.wav
./build/host/varnel-host render out/demo-original.wav out/demo-compressed.wav \
  --set Threshold=0.8 --set Compression=6 --set "Output Gain=2" --set Mix=100 --set Oversampling=1 \
  --state-out out/demo-compressed.state
echo "listen: out/demo-original.wav (before), out/demo-compressed.wav (after);" \
  "settings: build/host/varnel-host state show out/demo-compressed.state"
