#!/usr/bin/env bash
# The arm64 build under emulation, after the x86-64 one (scripts/test.sh runs it last; it needs the
# x86-64 Release build in build/): cross-builds with scripts/build-arm64.sh, then under qemu-user
#  - the sound library's tests (lum_syn_tests: pitch, level, aliasing, envelopes, the vector maths),
#  - the instrument's sound tests (nimbo_sound_tests: the render reference, pitch, level, envelopes and
#    aliasing through the whole processor), unchanged from x86-64,
#  - the demo phrase through the arm64 VST3 (arm64 nimbo-render) against the same phrase through the
#    x86-64 VST3, and a phrase through the arm64 LV2 in a lilv host against the x86-64 LV2's,
#    each within the bound the two processors' maths libraries leave (see arm64Bound below).
set -euo pipefail
cd "$(dirname "$0")/.."

# The largest difference allowed between a sample made on x86-64 and on arm64. Both run the same
# arithmetic in the same order (no fused multiply-adds: see CMakeLists.txt); only the maths library's
# double results differ, in their last bits (x86-64 takes exp and log1p four lanes at a time from
# glibc's vector library, arm64 one value at a time). At most that moves a float sample's rounding by
# one step: 2^-23 at full scale. Measured: 2.3e-11 (README, "Building for arm64").
arm64Bound=1.2e-7

scripts/build-arm64.sh
cmake --build build-arm64 -j2 --target lum_syn_tests nimbo_sound_tests nimbo-lilv-host
cmake --build build --target nimbo-render nimbo-lilv-host Nimbo_VST3 Nimbo_LV2

emulate() { scripts/emulate-arm64.sh "$@"; }
fail() { echo "test-arm64.sh: FAIL: $*" >&2; exit 1; }

# The death test starts the test program again with exec, which needs binfmt to reach the emulator.
emulate build-arm64/tests/syn/lum_syn_tests --gtest_filter='-*DeathTest*'
emulate build-arm64/tests/sound/nimbo_sound_tests

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The largest absolute difference between two files of 32-bit floats, each from a byte offset.
largest_difference() {
    paste <(od -An -v -f -w4 -j "$2" "$1") <(od -An -v -f -w4 -j "$4" "$3") |
        awk '{ if (NF != 2) { print "length"; exit } d = $1 - $2; if (d < 0) d = -d; if (d > m) m = d }
             END { if (NR == 0) print "empty"; else printf "%.3g\n", m }'
}

# Where a WAV file's samples start: after the "data" chunk's name and size.
wav_data() { echo $(($(grep -abo data "$1" | head -1 | cut -d: -f1) + 8)); }

within_bound() {
    local what=$1 difference=$2
    awk -v d="$difference" -v b="$arm64Bound" 'BEGIN { exit !(d ~ /^[0-9.e+-]+$/ && d <= b) }' ||
        fail "$what: arm64 and x86-64 differ by $difference (bound $arm64Bound)"
    echo "$what: arm64 within $difference of x86-64 (bound $arm64Bound)"
}

vst3=build-arm64/Nimbo_artefacts/Release/VST3/Nimbo.vst3
lv2=build-arm64/Nimbo_artefacts/Release/LV2/Nimbo.lv2
file -L "$vst3/Contents/aarch64-linux/Nimbo.so" "$lv2/libNimbo.so" | tee "$work/file"
[ "$(grep -c 'ARM aarch64' "$work/file")" -eq 2 ] || fail "the bundles' binaries are not aarch64"

# The demo phrase through each VST3, as float samples, by each processor's own renderer.
build/tools/nimbo-render --bits 32 -o "$work/x86-64.wav" >/dev/null
emulate build-arm64/tools/nimbo-render --plugin "$vst3" --bits 32 -o "$work/arm64.wav"
within_bound "VST3 demo phrase" "$(largest_difference "$work/x86-64.wav" "$(wav_data "$work/x86-64.wav")" \
    "$work/arm64.wav" "$(wav_data "$work/arm64.wav")")"

# A chord with a moving cutoff through each LV2 in Debian's lilv.
{
    echo "set drive 0.8"
    for note in 48 55 64 71; do echo "midi 0 144 $note 100"; done
    for block in $(seq 0 39); do
        echo "set cutoff $((400 + 200 * block))"
        echo "run 512"
    done
    echo "midi 0 128 48 0"
    for block in $(seq 10); do echo "run 512"; done
} >"$work/phrase"
build/tests/nimbo-lilv-host build/Nimbo_artefacts/Release/LV2/Nimbo.lv2 urn:lum-audio:nimbo 48000 512 \
    "$work/phrase" "$work/x86-64.f32" >/dev/null
emulate build-arm64/tests/nimbo-lilv-host "$lv2" urn:lum-audio:nimbo 48000 512 "$work/phrase" "$work/arm64.f32" >/dev/null
peak=$(od -An -v -f -w4 "$work/arm64.f32" | awk '{ a = $1 < 0 ? -$1 : $1; if (a > m) m = a } END { print m + 0 }')
awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || fail "the arm64 LV2 played no sound (peak $peak)"
within_bound "LV2 chord (peak $peak)" "$(largest_difference "$work/x86-64.f32" 0 "$work/arm64.f32" 0)"
