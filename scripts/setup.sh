#!/usr/bin/env bash
# Installs the Debian packages that building, testing and rendering NIMBO need; with --package also
# the tools that make and check the Debian package (scripts/package.sh, run by scripts/test.sh); with
# --peers also the two synthesisers the benchmark compares NIMBO with (scripts/perf.sh); with --arm64
# also what cross-building for arm64 needs (scripts/build-arm64.sh).
# Safe to run again: packages already present are skipped.
#
# Recommended packages are not installed (they would bring about 200 more, video codecs among them);
# the few recommendations the build and tests use are named here: lv2-dev (JUCE's and lilv's LV2
# headers and specifications), xauth (xvfb-run needs it) and llvm-14 (clang's llvm-ar, and
# llvm-symbolizer for the sanitizers' stack traces).
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config patch
    juce-modules-source lv2-dev
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core
    xvfb xauth openbox imagemagick xdotool
    clang libclang-rt-14-dev llvm-14
    lilv-utils liblilv-dev libjack-jackd2-dev x11-utils
    libx11-dev # the app reads the desktop's Xft.dpi through Xlib
    libexpat1-dev # every XML file is checked by expat before the framework's reader sees it
    locales # localedef: the tests read tuning files under a locale that writes a decimal comma
)
for option in "$@"; do
    case "$option" in
        --package) packages+=(lintian librsvg2-bin desktop-file-utils appstream man-db) ;;
        # The two synthesisers scripts/perf.sh measures NIMBO beside; nothing else uses them.
        --peers) packages+=(synthv1-lv2 zynaddsubfx-lv2) ;;
        # The cross compiler, the emulator, the header library that carries our SSE2 code to NEON, and
        # for arm64 the same -dev packages the x86-64 build links (the framework's, the tests').
        --arm64)
            arm64=1
            packages+=(crossbuild-essential-arm64 qemu-user libsimde-dev file)
            for package in libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev \
                libxcursor-dev libjpeg-dev libpng-dev zlib1g-dev libjack-jackd2-dev lv2-dev liblilv-dev libexpat1-dev \
                libgtest-dev libbenchmark-dev; do
                packages+=("$package:arm64")
            done
            ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

run_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [ "${arm64:-0}" -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    run_as_root dpkg --add-architecture arm64
fi
run_as_root apt-get update -qq
run_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
