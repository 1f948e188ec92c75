#!/usr/bin/env bash
# Builds NIMBO, installs the VST3 bundle into ~/.vst3 and renders the demo.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target Nimbo_VST3 nimbo-render

echo "Installed: $HOME/.vst3/Nimbo.vst3"

# The demo phrase through the bundle just built: a WAV and its spectrogram picture beside it.
build/tools/nimbo-render -o build/demo/nimbo-demo.wav
