#!/usr/bin/env bash
# Prints what an open editor costs the message thread: idle, with a note moving the meter, and while a
# knob is dragged, in a real window under a virtual X server with a window manager.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build --target nimbo_editor_cost
scripts/in-display.sh build/bench/nimbo_editor_cost
