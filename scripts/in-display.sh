#!/usr/bin/env bash
# Runs a command on a virtual X server with a window manager that is already up: a JUCE window that
# races the window manager's start dies with BadAtom, so a fixed wait is never enough on a busy machine.
# Usage: scripts/in-display.sh command [arguments...]
set -euo pipefail

if [ "${NIMBO_IN_DISPLAY:-}" != 1 ]; then
    export NIMBO_IN_DISPLAY=1
    # A 4K screen, as many musicians' laptops have: the editor's largest sizes are capped to it.
    exec xvfb-run -a -s "-screen 0 3840x2160x24" "$0" "$@"
fi

wm=
wm_log=$(mktemp)
trap 'kill "$wm" 2>/dev/null || true; rm -f "$wm_log"' EXIT

# The window manager announces itself on the root window once it manages windows. Once in a while it
# exits while starting (seen once on CI, not reproduced since): it is started again, and what it printed
# is shown.
for attempt in 1 2 3; do
    openbox >"$wm_log" 2>&1 &
    wm=$!
    for _ in $(seq 200); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
            "$@"
            exit
        fi
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$wm" 2>/dev/null; then
        echo "in-display.sh: no window manager after 20 seconds" >&2
        exit 1
    fi
    echo "in-display.sh: the window manager exited (start $attempt of 3):" >&2
    cat "$wm_log" >&2
done
exit 1
