#!/usr/bin/env bash
# Cross-builds NIMBO for arm64 (aarch64) on an x86-64 Debian 12 machine into build-arm64: the VST3, the
# LV2, the app and nimbo-render, with Debian's cross compiler and the arm64 libraries installed beside
# the machine's own (multiarch). Programs built for arm64 run under qemu-user, started explicitly, so
# the machine needs no binfmt registration.
#   --install-only  only installs what the build needs (safe to run again: present packages are skipped)
#   --tests         then runs every arm64 test under emulation, the render reference of the instrument's
#                   own tests too (scripts/test-arm64.sh --all; CI runs it without that one)
set -euo pipefail
cd "$(dirname "$0")/.."

install_only=0 tests=0
for option in "$@"; do
    case "$option" in
        --install-only) install_only=1 ;;
        --tests) tests=1 ;;
        *) echo "usage: $0 [--install-only] [--tests]" >&2; exit 2 ;;
    esac
done

scripts/setup.sh --arm64
[ "$install_only" -eq 1 ] && exit 0

cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DCMAKE_INSTALL_LIBDIR=lib
cmake --build build-arm64 -j2 --target Nimbo_VST3 Nimbo_LV2 Nimbo_Standalone nimbo-render

[ "$tests" -eq 1 ] && exec scripts/test-arm64.sh --all
echo "Built for arm64: build-arm64/Nimbo_artefacts/Release/{VST3/Nimbo.vst3,LV2/Nimbo.lv2,Standalone/Nimbo}" \
    "and build-arm64/tools/nimbo-render"
