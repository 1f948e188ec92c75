#!/usr/bin/env bash
# Puts the instrument's own tunings where the SETTINGS menu finds them in a build from source: the
# user's tuning folder, $XDG_DATA_HOME/LUM/NIMBO/Tunings. The package installs them in
# /usr/share/LUM/NIMBO/Tunings instead, so a file the package already provides is not copied again (the
# menu would list it twice), and a file of the same name in the user's folder is the user's and stays.
set -euo pipefail
cd "$(dirname "$0")/.."

# The XDG rules ignore a relative path, as the instrument does.
data_home="${XDG_DATA_HOME:-}"
[[ "$data_home" == /* ]] || data_home="$HOME/.local/share"
data_dirs="${XDG_DATA_DIRS:-}"
[[ -n "${data_dirs// }" ]] || data_dirs="/usr/local/share:/usr/share"

folder="$data_home/LUM/NIMBO/Tunings"
mkdir -p "$folder"
for file in packaging/tunings/*; do
    name="$(basename "$file")"
    provided=no
    IFS=: read -ra dirs <<< "$data_dirs"
    for dir in "${dirs[@]}"; do
        [[ "$dir" == /* && -e "$dir/LUM/NIMBO/Tunings/$name" ]] && provided=yes
    done
    [[ $provided == yes || -e "$folder/$name" ]] || install -m 644 "$file" "$folder/$name"
done
echo "Installed: $folder (the instrument's tunings)"
