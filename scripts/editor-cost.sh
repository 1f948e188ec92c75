#!/usr/bin/env bash
# Prints what an open editor costs the message thread: idle, with a note moving the meter, and while a
# knob is dragged, in a real window under a virtual X server with a window manager; at 100 % and at
# 200 % zoom, each from a settings folder of its own so the user's chosen zoom is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build --target nimbo_editor_cost
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/LUM/NIMBO"
for zoom in 1 2; do
    echo "<NIMBO_EDITOR zoom=\"$zoom\"/>" >"$config/LUM/NIMBO/Editor.xml"
    XDG_CONFIG_HOME=$config scripts/in-display.sh build/bench/nimbo_editor_cost
done
