#!/usr/bin/env bash
# Runs an arm64 program under qemu-user with the arm64 C library's loader: scripts/test-arm64.sh, the
# package check and the arm64 build itself (cmake/aarch64-linux-gnu.cmake) start arm64 programs
# through it. qemu-user 7.2 now and then spins for good after the program has finished (seen once in
# six runs of the framework's LV2 helper on a busy machine): a run that outlasts its time is killed and
# started once more, so that only a program that hangs twice fails.
# Usage: emulate-arm64.sh program [arguments...]; NIMBO_EMULATE_SECONDS sets the time (default 600).
set -uo pipefail

seconds=${NIMBO_EMULATE_SECONDS:-600}
for attempt in 1 2; do
    timeout --kill-after=10 "$seconds" qemu-aarch64 -L /usr/aarch64-linux-gnu "$@"
    status=$?
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] && exit "$status"
    echo "emulate-arm64.sh: $1 still ran after $seconds s (run $attempt of 2)" >&2
done
exit "$status"
