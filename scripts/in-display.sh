#!/usr/bin/env bash
# Runs a command on a virtual X server with a window manager that is already up: a JUCE window that
# races the window manager's start dies with BadAtom, so a fixed wait is never enough on a busy machine.
# Usage: scripts/in-display.sh command [arguments...]
set -euo pipefail

if [ "${NIMBO_IN_DISPLAY:-}" != 1 ]; then
    export NIMBO_IN_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT

# The window manager announces itself on the root window once it manages windows.
for _ in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        "$@"
        exit
    fi
    kill -0 "$wm" 2>/dev/null || { echo "in-display.sh: the window manager exited" >&2; exit 1; }
    sleep 0.1
done
echo "in-display.sh: no window manager after 20 seconds" >&2
exit 1
