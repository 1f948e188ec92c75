#!/usr/bin/env bash
# Starts the Standalone app as a user would and checks that its window comes up showing the editor
# and that the app keeps running: once on a first start (no settings, and on CI no sound card), once
# with saved settings that name a sound card which is not there, once with a saved sound whose size is
# damaged, on settings files a hostile user leaves (nested far too deep, an entity that names itself,
# a document type naming /dev/zero, a link to /dev/zero, a pipe, an audio setup nested deep inside a
# value), on the user's own files damaged the same ways, with a zoom that is no number, and once on a
# desktop scaled to 150 %.
# Usage: standalone_starts.sh <app> <screenshot.png>
set -euo pipefail

app=$1
shot=$2

# Under scripts/test.sh there is a display with a window manager; started alone, bring up our own.
if [ -z "${DISPLAY:-}" ]; then
    exec "$(dirname "$0")/../scripts/in-display.sh" "$0" "$@"
fi

work=$(mktemp -d)
app_pid=
starts=0
cleanup() {
    if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- app output ---"
    cat "$work/app.log" 2>/dev/null || true
    exit 1
}

# Waits up to a minute for a window titled with the plug-in's name that shows more than a blank
# area, and saves it to $1.
wait_for_editor() {
    local out=$1
    for _ in $(seq 120); do
        kill -0 "$app_pid" 2>/dev/null || fail "the app exited before showing its window"
        local id
        id=$(xwininfo -root -tree | awk '/"LUM NIMBO"/ && !found { print $1; found = 1 }')
        if [ -n "$id" ] && import -window "$id" "$out" 2>/dev/null; then
            local size colours
            size=$(identify -format '%w %h' "$out")
            colours=$(identify -format '%k' "$out")
            if [ "${size% *}" -ge 300 ] && [ "${size#* }" -ge 200 ] && [ "$colours" -ge 16 ]; then
                echo "window $id: ${size/ /x} pixels, $colours colours, saved to $out"
                return 0
            fi
        fi
        sleep 0.5
    done
    fail "no window with the editor within a minute"
}

start_and_check() {
    local home=$1 out=$2
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share "$app" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for_editor "$out"
    starts=$((starts + 1))

    # Still running with the window up: no crash or abort behind it.
    sleep 1
    kill -0 "$app_pid" 2>/dev/null || fail "the app died after showing its window"
    kill -TERM "$app_pid"
    for _ in $(seq 40); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.25
    done
    kill -KILL "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

mkdir -p "$work/fresh"
start_and_check "$work/fresh" "$shot"

mkdir -p "$work/missing/.config"
cat >"$work/missing/.config/LUM NIMBO.settings" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="ALSA" audioOutputDeviceName="Unplugged USB Card" audioInputDeviceName=""
                 audioDeviceRate="48000.0" audioDeviceBufSize="256"/>
  </VALUE>
</PROPERTIES>
EOF
start_and_check "$work/missing" "${shot%.png}-missing-card.png"

# The sound is kept as its size, a dot and base64; a negative size once asked for 2^64 bytes.
mkdir -p "$work/damaged/.config"
cat >"$work/damaged/.config/LUM NIMBO.settings" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="filterState" val="-78.77CdswFH1Ulbyk1at0iHw3BLh7iO"/>
</PROPERTIES>
EOF
start_and_check "$work/damaged" "${shot%.png}-damaged-sound.png"

# The framework reads the settings one call per element: a file nested 60,000 deep once overflowed the
# stack at every start. It is set aside, kept for the user, and the app starts afresh.
mkdir -p "$work/deep/.config"
{
    printf '<PROPERTIES><VALUE name="audioSetup">'
    printf '<a>%.0s' $(seq 60000)
    printf '</a>%.0s' $(seq 60000)
    printf '</VALUE></PROPERTIES>'
} >"$work/deep/.config/LUM NIMBO.settings"
start_and_check "$work/deep" "${shot%.png}-deep-settings.png"
[ -f "$work/deep/.config/LUM NIMBO.settings.damaged" ] || fail "the deep settings file was not kept aside"
grep -q "was set aside as LUM NIMBO.settings.damaged: the file is damaged (its elements are nested too deeply)" "$work/app.log" \
    || fail "the app did not say why it started afresh"

# Settings files a hostile user leaves: each is set aside with one line saying why, and the app starts
# afresh. Usage: hostile_settings NAME EXPECTED-REASON, the file made in $work/NAME/.config first.
hostile_settings() {
    local name=$1 reason=$2
    start_and_check "$work/$name" "${shot%.png}-settings-$name.png"
    [ -e "$work/$name/.config/LUM NIMBO.settings.damaged" ] || fail "the $name settings file was not kept aside"
    grep -qF "was set aside as LUM NIMBO.settings.damaged: $reason" "$work/app.log" \
        || fail "the app did not say why it set the $name settings file aside"
}
for name in entity system zero pipe setup; do mkdir -p "$work/$name/.config"; done
settings=".config/LUM NIMBO.settings"
printf '<!DOCTYPE X [<!ENTITY a "&a;">]><PROPERTIES><VALUE name="x" val="&a;"/></PROPERTIES>' >"$work/entity/$settings"
hostile_settings entity "the file is damaged (it declares a document type, which no NIMBO file has)"
printf '<!DOCTYPE PROPERTIES SYSTEM "/dev/zero"><PROPERTIES/>' >"$work/system/$settings"
hostile_settings system "the file is damaged (it declares a document type, which no NIMBO file has)"
ln -s /dev/zero "$work/zero/$settings"
hostile_settings zero "it is a device, not a file"
mkfifo "$work/pipe/$settings"
hostile_settings pipe "it is a pipe, not a file"
{
    printf '<PROPERTIES><VALUE name="audioSetup" val="'
    printf '&lt;a&gt;%.0s' $(seq 30000)
    printf '"/></PROPERTIES>'
} >"$work/setup/$settings"
hostile_settings setup "the file is damaged (its elements are nested too deeply)"

# The user's own files damaged the same ways: the editor's zoom, the browser's memory, the default
# mappings and a preset. None stops the app; each is passed over, the mappings with one line.
user="$work/files"
mkdir -p "$user/.config/LUM/NIMBO" "$user/.local/share/LUM/NIMBO/Presets"
printf '<!DOCTYPE X [<!ENTITY a "&a;">]><NIMBO_EDITOR zoom="&a;"/>' >"$user/.config/LUM/NIMBO/Editor.xml"
{
    printf '<x=">'
    printf '<a>%.0s' $(seq 30000)
} >"$user/.local/share/LUM/NIMBO/Browser.xml"
mkfifo "$user/.config/LUM/NIMBO/MidiMappings.xml"
ln -s /dev/zero "$user/.local/share/LUM/NIMBO/Presets/Zero.nimbopreset"
start_and_check "$user" "${shot%.png}-user-files.png"
grep -qF "no default controller mappings from $user/.config/LUM/NIMBO/MidiMappings.xml: it is a pipe, not a file" "$work/app.log" \
    || fail "the app did not say why it has no default mappings"

# A zoom that is no number opens the editor at 100 %, 900 pixels wide, as a first start does.
mkdir -p "$work/big/.config/LUM/NIMBO"
printf '<NIMBO_EDITOR zoom="big"/>' >"$work/big/.config/LUM/NIMBO/Editor.xml"
start_and_check "$work/big" "${shot%.png}-zoom-big.png"
fresh_width=$(identify -format '%w' "$shot")
big_width=$(identify -format '%w' "${shot%.png}-zoom-big.png")
[ "$big_width" -eq "$fresh_width" ] || fail "with zoom=\"big\" the window is $big_width pixels wide, not $fresh_width as at 100 %"

# A desktop at 150 % (Xft.dpi 144, as fractional scaling sets it): the editor is drawn 1350 wide. Only
# on the test run's own virtual display, whose resources nobody else uses.
if [ "${NIMBO_IN_DISPLAY:-}" = 1 ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t144')"
    mkdir -p "$work/scaled"
    start_and_check "$work/scaled" "${shot%.png}-scaled.png"
    xprop -root -remove RESOURCE_MANAGER
    width=$(identify -format '%w' "${shot%.png}-scaled.png")
    [ "$width" -ge 1350 ] && [ "$width" -le 1360 ] || fail "at Xft.dpi 144 the window is $width pixels wide, not about 1350"
    echo "at Xft.dpi 144 the window is $width pixels wide"
fi

echo "started $starts times, showed the editor every time"
