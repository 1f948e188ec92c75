#!/usr/bin/env bash
# Installs the Debian packages that building, testing and rendering NIMBO need.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config patch
    juce-modules-source
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core
    xvfb xauth openbox imagemagick
    clang libclang-rt-14-dev
    lilv-utils liblilv-dev libjack-jackd2-dev x11-utils
)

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
run_as_root apt-get install -y -qq "${missing[@]}"
