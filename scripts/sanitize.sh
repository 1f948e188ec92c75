#!/usr/bin/env bash
# The tests under the sanitizers, each configuration in its own build directory (ccache keeps rebuilds
# short). The AddressSanitizer build's test target brings the bundles with it, so the VST3 host-level
# tests load sanitized bundles and run the framework's wrapper under the sanitizer too.
#  - AddressSanitizer with UndefinedBehaviorSanitizer: every test, then a minute of state fuzzing shared
#    between the instrument's reader (this build carries the fuzzer's coverage instrumentation) and the
#    bundles and app of the normal build (scripts/fuzz.sh).
#  - ThreadSanitizer: the concurrency test, built alone (nimbo_concurrency_tests).
# Both builds keep the framework's assertions (JUCE_LOG_ASSERTIONS): release builds compile them out,
# and wrong-thread calls, bounds and ranges then go unnoticed.
# Each stage prints its time as it ends ("== stage: ...").
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
source scripts/stages.sh

configure() {
    local dir=$1 flags="$2 -fno-omit-frame-pointer -fno-sanitize-recover=all -DJUCE_LOG_ASSERTIONS=1"
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@"
}

sanitizer_build() {
    configure build-asan "-fsanitize=address,undefined,fuzzer-no-link" -DNIMBO_BUILD_FUZZER=ON
    cmake --build build-asan --target lum_syn_tests nimbo_tests nimbo_sound_tests nimbo_state_fuzzer nimbo_file_fuzzer
}
stage "sanitizer build" sanitizer_build

# Runs the tests a filter selects, on the virtual display, for at most 30 minutes. It fails when the
# filter, or any one of its patterns, selects no test (a renamed suite would leave a stage quietly
# green), and when the framework reported a failed assertion: the tests' own logger fails the test, but
# a loaded bundle keeps its own and only prints it.
run_tests() {
    local binary=$1 filter=$2 log ran pattern patterns
    log=$(mktemp)
    scripts/in-display.sh timeout 30m "$binary" --gtest_filter="$filter" 2>&1 | tee "$log"
    ran=$(sed -n 's/^\[ RUN      \] //p' "$log")
    [ -n "$ran" ] || { echo "sanitize.sh: '$filter' selected no test" >&2; exit 1; }
    IFS=: read -ra patterns <<<"${filter%%-*}"
    for pattern in "${patterns[@]}"; do
        while read -r name; do [[ $name == $pattern ]] && continue 2; done <<<"$ran"
        echo "sanitize.sh: '$pattern' in '$filter' selected no test" >&2
        exit 1
    done
    if grep 'JUCE Assertion failure' "$log"; then
        echo "sanitize.sh: the framework reported the failed assertions above under '$filter'" >&2
        exit 1
    fi
    rm -f "$log"
}

export UBSAN_OPTIONS=print_stacktrace=1
sanitizer_tests() {
    # Death tests re-run the whole binary in a child process, which does not always come back under
    # AddressSanitizer here; the normal build runs them. The LV2 tests stay with the normal build too:
    # the framework's own LV2 code (its bundled serd, and its atom helpers) trips
    # UndefinedBehaviorSanitizer before any of ours runs (the preset round trip loads the LV2 as well).
    # So do the renderer's: LeakSanitizer's tracer dies in its child process here.
    run_tests build-asan/tests/syn/lum_syn_tests '-*DeathTest*'
    run_tests build-asan/tests/sound/nimbo_sound_tests '*'
    run_tests build-asan/tests/nimbo_tests '-*DeathTest*:*Window.*:Host*:Lv2*:LilvHost*:RenderTool*:PresetHost*'
    # The real-window tests talk to the X server through libraries the framework opens and closes
    # itself, and the VST3 host tests load and unload the sanitized bundle: by the time LeakSanitizer
    # looks, those libraries are gone and its tracer cannot walk what they kept, so these run without
    # leak detection.
    ASAN_OPTIONS=detect_leaks=0 run_tests build-asan/tests/nimbo_tests '*Window.*:Host*:-*DeathTest*'
}
stage "sanitizer tests" sanitizer_tests

stage "fuzzing" scripts/fuzz.sh 60

concurrency() {
    configure build-tsan "-fsanitize=thread"
    cmake --build build-tsan --target nimbo_concurrency_tests
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/sanitizers/tsan.supp" \
        run_tests build-tsan/tests/nimbo_concurrency_tests 'Concurrency*'
}
stage "concurrency" concurrency
