#!/usr/bin/env bash
# Prints what NIMBO costs the audio thread (nimbo_perf: the worst-case patch and every factory sound),
# then NIMBO beside synthv1 and ZynAddSubFX from Debian, each with its default sound (nimbo_peers).
# Installs the two peers' LV2 packages when they are missing; the tests never need them.
# Arguments go to nimbo_perf (a case name to run only the cases that contain it).
set -euo pipefail
cd "$(dirname "$0")/.."

peers=(synthv1-lv2 zynaddsubfx-lv2)
missing=()
for package in "${peers[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    run_as_root() {
        if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
    }
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    run_as_root apt-get update -qq
    run_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j2 --target nimbo_perf nimbo_peers

# The framework's LV2 hosting reads only the standard folders: NIMBO's LV2 is measured from ~/.lv2,
# so the bundle this build made goes there first.
bundle=$(find build -maxdepth 4 -type d -name 'Nimbo.lv2' -path '*LV2*' | head -n 1)
rm -rf ~/.lv2/Nimbo.lv2
mkdir -p ~/.lv2
cp -r "$bundle" ~/.lv2/

./build/bench/nimbo_perf "$@"
echo
./build/bench/nimbo_peers
