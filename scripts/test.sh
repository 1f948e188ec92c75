#!/usr/bin/env bash
# Builds the instrument and its tests, then runs every test. Windows need a display: the tests run
# under a virtual X server with a window manager (JUCE windows fail on a bare Xvfb). Then the sanitizer
# builds run the tests again and fuzz the state reader (scripts/sanitize.sh). Between them it makes the
# Debian package from the Release build and checks it (scripts/package.sh, scripts/package-check.sh).
# Last it cross-builds for arm64 and runs that build's tests and package check under emulation.
# Each stage prints its time as it ends ("== stage: ...").
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
source scripts/stages.sh

release_build() {
    scripts/setup.sh --package
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build
}

# A Debian package (scripts/package.sh's arguments), checked unpacked in a temporary root.
package() {
    local deb
    deb=$(scripts/package.sh "$@")
    scripts/in-display.sh scripts/package-check.sh "$deb"
}

stage "release build" release_build
# A filter or label that selects no test fails rather than passing quietly.
stage "release tests" scripts/in-display.sh ctest --test-dir build --output-on-failure --no-tests=error
stage "package" package build
scripts/sanitize.sh

# The arm64 build and its package, their programs run under qemu-user (README, "Building for arm64").
stage "arm64 build and tests" scripts/test-arm64.sh
stage "arm64 package" package --arch arm64
