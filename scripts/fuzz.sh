#!/usr/bin/env bash
# Runs the state fuzzer for a minute on a copy of the committed seed corpus (what it finds stays in the
# copy; the committed corpus never changes). The fuzzer comes from the AddressSanitizer build that
# scripts/sanitize.sh configures; its directory may be given as the argument.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-asan}
cmake --build "$build" --target nimbo_state_fuzzer

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/* "$corpus"/

# A damaged block may take no more than two seconds or 512 MB; -max_len leaves room for deep nesting.
"$build"/fuzz/nimbo_state_fuzzer -max_total_time=60 -timeout=2 -rss_limit_mb=512 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$build"/ "$corpus"
