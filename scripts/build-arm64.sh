#!/usr/bin/env bash
# Cross-builds NIMBO for arm64 (aarch64) on an x86-64 Debian 12 machine into build-arm64: the VST3, the
# LV2, the app and nimbo-render, with Debian's cross compiler and the arm64 libraries installed beside
# the machine's own (multiarch). Programs built for arm64 run under qemu-user, started explicitly, so
# the machine needs no binfmt registration.
# scripts/test-arm64.sh tests what it built.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh

scripts/setup.sh --arm64

cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DCMAKE_INSTALL_LIBDIR=lib
cmake --build build-arm64 -j2 --target Nimbo_VST3 Nimbo_LV2 Nimbo_Standalone nimbo-render

echo "Built for arm64: build-arm64/Nimbo_artefacts/Release/{VST3/Nimbo.vst3,LV2/Nimbo.lv2,Standalone/Nimbo}" \
    "and build-arm64/tools/nimbo-render"
