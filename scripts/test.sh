#!/usr/bin/env bash
# Builds the instrument and its tests, then runs every test. Windows need a display: the tests run
# under a virtual X server with a window manager (JUCE windows fail on a bare Xvfb). Then the sanitizer
# builds run the tests again and fuzz the state reader (scripts/sanitize.sh). Between them it makes the
# Debian package from the Release build and checks it (scripts/package.sh, scripts/package-check.sh).
# Last it cross-builds for arm64 and runs that build's tests and package check under emulation.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --package
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

scripts/in-display.sh ctest --test-dir build --output-on-failure

# The Debian package from the same Release build, checked unpacked in a temporary root.
deb=$(scripts/package.sh build)
scripts/in-display.sh scripts/package-check.sh "$deb"
scripts/sanitize.sh

# The arm64 build and its package, their programs run under qemu-user (README, "Building for arm64").
scripts/test-arm64.sh
deb=$(scripts/package.sh --arch arm64)
scripts/in-display.sh scripts/package-check.sh "$deb"
