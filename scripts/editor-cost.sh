#!/usr/bin/env bash
# Prints what an open editor costs: first the message thread alone, idle, with a note moving the meter,
# and while a knob is dragged; then the whole Standalone app, silent and untouched, as the system sees
# it (its CPU time over 10 s after 5 s of start-up, and how often its threads woke). Each in a real
# window under a virtual X server with a window manager, at 100 % and at 200 % zoom, from a settings
# folder of its own so the user's chosen zoom is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${NIMBO_IN_DISPLAY:-}" != 1 ]; then
    exec scripts/in-display.sh "$0" "$@"
fi

cmake --build build --target nimbo_editor_cost Nimbo_Standalone
app=build/Nimbo_artefacts/Release/Standalone/Nimbo
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/LUM/NIMBO"

# Clock ticks of CPU time, and voluntary context switches summed over the process's threads.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }

for zoom in 1 2; do
    echo "<NIMBO_EDITOR zoom=\"$zoom\"/>" >"$config/LUM/NIMBO/Editor.xml"
    XDG_CONFIG_HOME=$config build/bench/nimbo_editor_cost

    XDG_CONFIG_HOME=$config "$app" >/dev/null 2>&1 &
    pid=$!
    sleep 5
    ticks=$(cpu_ticks "$pid") woken=$(wakeups "$pid")
    sleep 10
    ticks=$(( $(cpu_ticks "$pid") - ticks )) woken=$(( $(wakeups "$pid") - woken ))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v w="$woken" -v z="$zoom" 'BEGIN {
        printf "Standalone app idle at %d00 %%: %.1f %% of a core, %d wake-ups a second\n", z, 100 * t / hz / 10, w / 10 }'
done
