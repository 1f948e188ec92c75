#!/usr/bin/env bash
# Runs an arm64 program under qemu-user with the arm64 C library's loader: scripts/test-arm64.sh, the
# package check and the arm64 build itself (cmake/aarch64-linux-gnu.cmake) start arm64 programs
# through it. The framework asks /usr/bin/gsettings for the desktop's scale in a child process, and a
# child forked under qemu-user 7.2 from a program with threads can spin for good before it starts
# gsettings: whatever the program leaves behind is ended with it, or it would hold the build's output
# pipe open. A run that outlasts NIMBO_EMULATE_SECONDS (default 900) fails.
# Usage: emulate-arm64.sh program [arguments...]
set -uo pipefail

# timeout puts itself and the program in a process group of their own, which the children inherit.
timeout --kill-after=10 "${NIMBO_EMULATE_SECONDS:-900}" qemu-aarch64 -L /usr/aarch64-linux-gnu "$@" &
group=$!
wait "$group"
status=$?
kill -KILL -- "-$group" 2>/dev/null
exit "$status"
