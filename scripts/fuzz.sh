#!/usr/bin/env bash
# Fuzzes damaged saved state and shared files for SECONDS in all (default 60: CI's minute), shared among
# the paths named (default all five):
#  - processor: the instrument's own reader under libFuzzer, AddressSanitizer and UBSan (from the build
#    that scripts/sanitize.sh configures, build-asan);
#  - vst3, lv2: the built bundles restoring through the framework's VST3 and LV2 hosting, as hosts do;
#  - standalone: the built app started on damaged settings files (under a virtual display if none);
#  - files: presets, the browser's memory, the editor's zoom, the app's settings, scales, keyboard
#    mappings and MIDI files through their readers, under libFuzzer like the processor's path, with
#    hostile XML's tricks among the mutations, seeded from fuzz/file-corpus.
# Seeds come from the committed corpora, which the runs never change; failing inputs are saved in fuzz-out/ of
# the build that ran them. NIMBO_ASAN_BUILD and NIMBO_BUILD name other build directories.
# Usage: scripts/fuzz.sh [SECONDS] [processor|vst3|lv2|standalone|files ...]
set -euo pipefail
cd "$(dirname "$0")/.."

total=${1:-60}
shift || true
paths=("$@")
[ ${#paths[@]} -gt 0 ] || paths=(processor vst3 lv2 standalone files)

asan=${NIMBO_ASAN_BUILD:-build-asan}
release=${NIMBO_BUILD:-build}

# Shares of the time: a start of the app takes seconds, a restore through a bundle a millisecond.
declare -A weight=([processor]=3 [vst3]=3 [lv2]=2 [standalone]=2 [files]=2)
sum=0
for path in "${paths[@]}"; do
    [ -n "${weight[$path]:-}" ] || { echo "unknown path: $path" >&2; exit 2; }
    sum=$((sum + weight[$path]))
done

corpus="$(mktemp -d)"
file_corpus="$(mktemp -d)"
trap 'rm -rf "$corpus" "$file_corpus"' EXIT
cp fuzz/corpus/* "$corpus"/
cp fuzz/file-corpus/* "$file_corpus"/

for path in "${paths[@]}"; do
    seconds=$((total * weight[$path] / sum))
    [ "$seconds" -gt 0 ] || seconds=1
    echo "== $path: $seconds s"
    if [ "$path" = processor ]; then
        cmake --build "$asan" --target nimbo_state_fuzzer
        mkdir -p "$asan/fuzz-out"
        # A damaged block may take no more than two seconds or 512 MB; -max_len leaves room for deep nesting.
        "$asan"/fuzz/nimbo_state_fuzzer -max_total_time="$seconds" -timeout=2 -rss_limit_mb=512 -max_len=8192 \
            -print_final_stats=1 -artifact_prefix="$asan"/fuzz-out/ "$corpus"
    elif [ "$path" = files ]; then
        cmake --build "$asan" --target nimbo_file_fuzzer
        mkdir -p "$asan/fuzz-out"
        # Room for a scale of every allowed pitch and for nesting far deeper than a preset's.
        "$asan"/fuzz/nimbo_file_fuzzer -max_total_time="$seconds" -timeout=2 -rss_limit_mb=512 -max_len=65536 \
            -print_final_stats=1 -artifact_prefix="$asan"/fuzz-out/ "$file_corpus"
    else
        cmake --build "$release" --target nimbo_host_fuzzer
        run=("$release"/fuzz/host/nimbo_host_fuzzer "$path" "$seconds" fuzz/corpus "$release"/fuzz-out)
        if [ "$path" = standalone ] && [ -z "${DISPLAY:-}" ]; then
            scripts/in-display.sh "${run[@]}"
        else
            "${run[@]}"
        fi
    fi
done
