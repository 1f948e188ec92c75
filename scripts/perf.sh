#!/usr/bin/env bash
# Prints what NIMBO costs the audio thread (nimbo_perf: the worst-case patch and every factory sound),
# then NIMBO beside synthv1 and ZynAddSubFX from Debian, each with its default sound (nimbo_peers).
# Installs the two peers' LV2 packages when they are missing (scripts/setup.sh --peers); the tests
# never need them.
# Arguments go to nimbo_perf (a case name to run only the cases that contain it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --peers

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j2 --target nimbo_perf nimbo_peers

# The framework's LV2 hosting reads only the standard folders: NIMBO's LV2 is measured from ~/.lv2,
# so the bundle this build made goes there first.
rm -rf ~/.lv2/Nimbo.lv2
mkdir -p ~/.lv2
cp -r build/Nimbo_artefacts/Release/LV2/Nimbo.lv2 ~/.lv2/

./build/bench/nimbo_perf "$@"
echo
./build/bench/nimbo_peers
