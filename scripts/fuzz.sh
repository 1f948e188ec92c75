#!/usr/bin/env bash
# Builds the state fuzzer with clang under the address and undefined-behaviour sanitizers in its own
# build directory, then runs it for a minute on a copy of the committed seed corpus (what it finds
# stays in the copy; the committed corpus never changes).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
sanitizers="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DNIMBO_BUILD_PLUGIN=OFF -DNIMBO_BUILD_FUZZER=ON
cmake --build build-fuzz -j2 --target nimbo_state_fuzzer

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/* "$corpus"/

# A damaged block may take no more than two seconds or 512 MB; -max_len leaves room for deep nesting.
# Inputs that fail are kept in build-fuzz/.
build-fuzz/fuzz/nimbo_state_fuzzer -max_total_time=60 -timeout=2 -rss_limit_mb=512 -max_len=8192 \
    -artifact_prefix=build-fuzz/ \
    -print_final_stats=1 "$corpus"
