#!/usr/bin/env bash
# Starts the Standalone app as a user would and checks that its window comes up showing the editor
# and that the app keeps running: once on a first start (no settings, and on CI no sound card), once
# with saved settings that name a sound card which is not there, once with a saved sound whose size is
# damaged, once with a settings file nested far too deep, and once on a desktop scaled to 150 %.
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
    HOME=$home "$app" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for_editor "$out"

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

echo "started five times, showed the editor every time"
