#!/usr/bin/env bash
# Installs the Debian packages that building, testing and rendering NIMBO need; with --package also
# the tools that make and check the Debian package (scripts/package.sh, run by scripts/test.sh); with
# --peers also the two synthesisers the benchmark compares NIMBO with (scripts/perf.sh).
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
    locales # localedef: the tests read tuning files under a locale that writes a decimal comma
)
for option in "$@"; do
    case "$option" in
        --package) packages+=(lintian librsvg2-bin desktop-file-utils appstream man-db) ;;
        # The two synthesisers scripts/perf.sh measures NIMBO beside; nothing else uses them.
        --peers) packages+=(synthv1-lv2 zynaddsubfx-lv2) ;;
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
run_as_root apt-get update -qq
run_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
