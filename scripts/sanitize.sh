#!/usr/bin/env bash
# Builds the tests with clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs them all
# (but the host-level ones, which need the plug-in bundle), then builds them under ThreadSanitizer and
# runs the concurrency test. Each configuration has its own build directory; ccache keeps rebuilds short.
set -euo pipefail
cd "$(dirname "$0")/.."

configure() {
    local dir=$1 flags=$2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DNIMBO_BUILD_PLUGIN=OFF "${@:3}"
}

in_display() {
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c 'openbox >/dev/null 2>&1 & sleep 1; "$@"' _ "$@"
}

common="-fno-omit-frame-pointer -fno-sanitize-recover=all"

configure build-asan "-fsanitize=address,undefined $common"
cmake --build build-asan --target nimbo_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/sanitizers/lsan.supp" \
    in_display build-asan/tests/nimbo_tests

configure build-tsan "-fsanitize=thread $common"
cmake --build build-tsan --target nimbo_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/sanitizers/tsan.supp" \
    in_display build-tsan/tests/nimbo_tests --gtest_filter='Concurrency*'
