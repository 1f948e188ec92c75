#!/usr/bin/env bash
# Checks the Debian package as a user's machine would see it, without installing it system-wide: unpacks
# it into a temporary root and from there renders a note through the VST3 (nimbo-render hosts it with
# JUCE's VST3 hosting), also in each tuning it installs, lists the LV2 and its presets, validates the
# desktop entry and the AppStream metadata, renders both manual pages and prints the renderer's help.
# An arm64 package's programs run under qemu-user on other machines.
# Usage: package-check.sh <package.deb>
set -euo pipefail

deb=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

render=("$root/usr/bin/nimbo-render")
if [ "$(dpkg-deb -f "$deb" Architecture)" = arm64 ] && [ "$(dpkg --print-architecture)" != arm64 ]; then
    render=("$(dirname "$0")/emulate-arm64.sh" "${render[@]}")
fi

fail() { echo "FAIL: $*"; exit 1; }

# A short stretch of the demo phrase through the unpacked bundle; the summary line names the peak level.
summary=$("${render[@]}" --plugin "$root/usr/lib/vst3/Nimbo.vst3" --length 0.5 \
    -o "$root/note.wav") || fail "nimbo-render could not render through the unpacked VST3"
peak=$(sed -n 's/.*peak \(-\?[0-9.]*\) dBFS.*/\1/p' <<<"$summary")
awk -v p="${peak:--999}" 'BEGIN { exit !(p > -40) }' || fail "the unpacked VST3 rendered no sound: $summary"
echo "VST3: $summary"

# Every scale the package installs plays, and the mappings with the scale they were written for.
tunings="$root/usr/share/LUM/NIMBO/Tunings"
for scale in "$tunings"/*.scl; do
    mapping=()
    [ -f "${scale%.scl}.kbm" ] && mapping=(--mapping "${scale%.scl}.kbm")
    "${render[@]}" --plugin "$root/usr/lib/vst3/Nimbo.vst3" --length 0.2 --scale "$scale" "${mapping[@]}" \
        -o "$root/tuned.wav" >/dev/null || fail "nimbo-render could not play $(basename "$scale")"
done
"${render[@]}" --plugin "$root/usr/lib/vst3/Nimbo.vst3" --length 0.2 --scale "$tunings/just-major.scl" \
    --mapping "$tunings/white-keys.kbm" -o "$root/tuned.wav" >/dev/null || fail "nimbo-render could not play white-keys.kbm"
echo "Tunings: $(ls "$tunings" | wc -l) files play"

export LV2_PATH="$root/usr/lib/lv2"
lv2ls | grep -qx 'urn:lum-audio:nimbo' || fail "lv2ls does not list urn:lum-audio:nimbo"
# lv2info prints the presets' names, one a line, under "Presets:" up to a blank line.
presets=$(lv2info urn:lum-audio:nimbo | sed -n '/^\tPresets:/,/^$/p' | grep -v -e 'Presets:' -e '^$' | wc -l)
[ "$presets" -eq 8 ] || fail "lv2info lists $presets presets, not 8"
echo "LV2: urn:lum-audio:nimbo with $presets presets"

desktop-file-validate "$root/usr/share/applications/"*.desktop
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/"*.xml >/dev/null ||
    appstreamcli validate --no-net "$root/usr/share/metainfo/"*.xml
for page in nimbo nimbo-render; do
    MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 | grep -q "^NAME" || fail "man $page does not render"
done
"${render[@]}" --help | grep -q '^Usage: nimbo-render' || fail "nimbo-render --help"
echo "package checked: $deb"
