#!/usr/bin/env bash
# Builds NIMBO in its three formats and installs them where hosts and users look for them: the VST3
# and LV2 bundles into ~/.vst3 and ~/.lv2 (the build copies them), the Standalone app into ~/.local/bin,
# the instrument's tunings into the user's tuning folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBO_COPY_PLUGIN_AFTER_BUILD=ON
cmake --build build --target Nimbo_VST3 Nimbo_LV2 Nimbo_Standalone nimbo-render

app_dir="$HOME/.local/bin"
install -D -m 755 build/Nimbo_artefacts/Release/Standalone/Nimbo "$app_dir/nimbo"
scripts/install-tunings.sh

echo "Installed: $HOME/.vst3/Nimbo.vst3"
echo "Installed: $HOME/.lv2/Nimbo.lv2"
echo "Installed: $app_dir/nimbo (start it with: $app_dir/nimbo)"
case ":$PATH:" in
    *":$app_dir:"*) ;;
    *) echo "Note: $app_dir is not on your PATH; add it to start the app as plain 'nimbo'." ;;
esac

# The demo phrase through the bundle just built: a WAV and its spectrogram picture beside it.
build/tools/nimbo-render -o build/demo/nimbo-demo.wav
