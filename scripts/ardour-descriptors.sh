#!/usr/bin/env bash
# Prints what Ardour 7's generic controls see of each NIMBO LV2 parameter (value, range, enumeration,
# integer steps), through Ardour's headless Lua interpreter and the LV2 bundle the build installed in
# ~/.lv2. Not part of the test run: Ardour is large (Debian: apt-get install --no-install-recommends ardour).
#   scripts/ardour-descriptors.sh [WORK_DIR]     the session and its log go to WORK_DIR (default: a new temp dir)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=${1:-$(mktemp -d)}
mkdir -p "$work"

command -v ardour7-lua >/dev/null || { echo "ardour7-lua not found: apt-get install --no-install-recommends ardour" >&2; exit 1; }
[ -d ~/.lv2/Nimbo.lv2 ] || { echo "~/.lv2/Nimbo.lv2 not found: build NIMBO first" >&2; exit 1; }

# A configuration of its own, so the user's settings stay out.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
rm -rf "$work/session"
ardour7-lua "$here/ardour/descriptors.lua" "$work/session" >"$work/descriptors.log" 2>&1 || { cat "$work/descriptors.log" >&2; exit 1; }
grep '^property-' "$work/descriptors.log"
