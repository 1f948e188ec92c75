#!/usr/bin/env bash
# Prints what an open editor costs: first the message thread alone, idle, with a note moving the meter,
# and while a knob is dragged; then the whole Standalone app, silent and untouched, as the system sees
# it (its CPU time over 10 s after 5 s of start-up, and how often its threads woke, in all and thread by
# thread). Each in a real window under a virtual X server with a window manager, at 100 % and at 200 %
# zoom, from a settings folder of its own so the user's chosen zoom is left alone.
# Usage: scripts/editor-cost.sh [app]   (app: the Standalone app alone, with no benchmark to build)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${NIMBO_IN_DISPLAY:-}" != 1 ]; then
    exec scripts/in-display.sh "$0" "$@"
fi

app_only=
if [ "${1:-}" = app ]; then app_only=1; fi

if [ -n "$app_only" ]; then
    cmake --build build --target Nimbo_Standalone
else
    cmake --build build --target nimbo_editor_cost Nimbo_Standalone
fi
app=build/Nimbo_artefacts/Release/Standalone/Nimbo
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/LUM/NIMBO"

# Clock ticks of CPU time.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Voluntary context switches (the times a thread went to sleep to wait, and so woke) of each thread:
# its id, its count and its name, a line each.
thread_wakeups() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${task##*/}" \
            "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null || echo 0)" \
            "$(cat "$task/comm" 2>/dev/null || echo gone)"
    done
}

for zoom in 1 2; do
    echo "<NIMBO_EDITOR zoom=\"$zoom\"/>" >"$config/LUM/NIMBO/Editor.xml"
    if [ -z "$app_only" ]; then
        XDG_CONFIG_HOME=$config build/bench/nimbo_editor_cost
    fi

    XDG_CONFIG_HOME=$config "$app" >"$config/app.log" 2>&1 &
    pid=$!
    sleep 5
    ticks=$(cpu_ticks "$pid")
    thread_wakeups "$pid" >"$config/before"
    sleep 10
    ticks=$(( $(cpu_ticks "$pid") - ticks ))
    thread_wakeups "$pid" >"$config/after"
    kill "$pid"
    wait "$pid" 2>/dev/null || true

    # Threads that came or went during the 10 s count from zero or to their last reading.
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v z="$zoom" '
        NR == FNR { before[$1] = $2; next }
        {
            tid = $1; count = $2; $1 = ""; $2 = ""; sub (/^ +/, "")
            woken[tid] = (count - before[tid]) / 10; name[tid] = $0; total += woken[tid]
        }
        END {
            printf "Standalone app idle at %d00 %%: %.1f %% of a core, %d wake-ups a second\n", z, 100 * t / hz / 10, total
            for (tid in woken)
                printf "    %-16s (thread %s) %7.1f a second\n", name[tid], tid, woken[tid]
        }' "$config/before" "$config/after"
done
