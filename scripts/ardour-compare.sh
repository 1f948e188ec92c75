#!/usr/bin/env bash
# Renders the demo phrase with NIMBO's arpeggiator on through Ardour 7's headless Lua interpreter, once
# with the VST3 and once with the LV2 the build installed in ~/.vst3 and ~/.lv2, and compares the two
# exports; the same without the arpeggiator is the control. Not part of the test run: Ardour is large
# (Debian: apt-get install --no-install-recommends ardour).
#   scripts/ardour-compare.sh [WORK_DIR]     sessions, exports and logs go to WORK_DIR (default: a new temp dir)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=${1:-$(mktemp -d)}
mkdir -p "$work"

command -v ardour7-lua >/dev/null || { echo "ardour7-lua not found: apt-get install --no-install-recommends ardour" >&2; exit 1; }
for bundle in ~/.vst3/Nimbo.vst3 ~/.lv2/Nimbo.lv2; do
    [ -d "$bundle" ] || { echo "$bundle not found: build NIMBO first" >&2; exit 1; }
done

# Ardour loads a VST3 only from the cache its scanner writes.
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q -f ~/.vst3/Nimbo.vst3

# A configuration of its own, so the user's settings stay out, holding the demo phrase's note generator.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/ardour7/scripts"
python3 - "$here/../tools/nimbo-render/DemoPhrase.cpp" "$here/ardour/demo-phrase.lua" \
          "$XDG_CONFIG_HOME/ardour7/scripts/demo-phrase.lua" <<'PYTHON'
import re, sys
source, template, target = sys.argv[1:]
rows = re.findall(r"\{ (\d+), ([\d.]+), ([\d.]+), ([\d.]+)f \}", open(source).read())
assert rows, "no notes found in " + source
# Velocities become bytes as the framework's MidiMessage makes them.
notes = ", ".join("{ %s, %s, %s, %d }" % (key, start, length, round(float(velocity) * 127))
                  for key, start, length, velocity in rows)
open(target, "w").write(open(template).read().replace("--[[demo phrase]]", notes))
PYTHON

# The Lua bindings set no session range without the editor, and the export tool renders that range:
# five seconds (in Ardour's superclock ticks, 282240000 a second) are written into the saved session.
range='<Locations><Location id="1" name="session" start="a0" end="a1411200000" flags="IsSessionRange" locked="0" timestamp="0" cue="0"/></Locations>'

render() { # FORMAT on|off
    local session="$work/$1-arp-$2"
    rm -rf "$session"
    ardour7-lua "$here/ardour/session.lua" "$session" nimbo "$1" "$2" >"$session.log" 2>&1 || { cat "$session.log" >&2; exit 1; }
    sed -i "s|<Locations/>|$range|" "$session/nimbo.ardour"
    ardour7-export -b 24 -o "$session.wav" "$session" nimbo >>"$session.log" 2>&1 || { cat "$session.log" >&2; exit 1; }
}

for arpeggiator in on off; do
    render VST3 $arpeggiator
    render LV2 $arpeggiator
done

python3 - "$work" <<'PYTHON'
import math, sys, wave

def samples(path):
    with wave.open(path) as w:
        raw = w.readframes(w.getnframes())
    return [int.from_bytes(raw[i:i + 3], "little", signed=True) / 8388608.0 for i in range(0, len(raw), 3)]

def dbfs(x):
    return "-inf" if x == 0 else "%.1f" % (20 * math.log10(x))

work = sys.argv[1]
for arpeggiator in ("on", "off"):
    vst3, lv2 = (samples("%s/%s-arp-%s.wav" % (work, f, arpeggiator)) for f in ("VST3", "LV2"))
    differences = [abs(a - b) for a, b in zip(vst3, lv2)]
    # A difference below -80 dBFS counts as none; frames are stereo pairs at 48 kHz.
    first = next((i for i, d in enumerate(differences) if d > 1e-4), None)
    agreement = "identical" if first is None else "the same up to %.3f s" % (first // 2 / 48000)
    print("arpeggiator %-3s VST3 peak %s dBFS, LV2 peak %s dBFS, %s, largest difference %s dBFS"
          % (arpeggiator, dbfs(max(map(abs, vst3))), dbfs(max(map(abs, lv2))), agreement, dbfs(max(differences))))
print("exports in", work)
PYTHON
