#!/usr/bin/env bash
# Runs an arm64 program under qemu-user, started explicitly so the machine needs no binfmt registration:
# scripts/test-arm64.sh, the package check and the arm64 build itself (cmake/aarch64-linux-gnu.cmake)
# start arm64 programs through it. The program's loader and C library are the multiarch ones
# (libc6:arm64, under /lib/aarch64-linux-gnu). Never point qemu at the cross compiler's copy with
# -L /usr/aarch64-linux-gnu: that loader is another build of the C library than the libc.so.6 it then
# finds through the machine's library cache, and the pair spins for good in the first pthread_create.
# A run that outlasts NIMBO_EMULATE_SECONDS (default 900) fails rather than holding up the build.
# Usage: emulate-arm64.sh program [arguments...]
set -euo pipefail
exec timeout --kill-after=10 "${NIMBO_EMULATE_SECONDS:-900}" qemu-aarch64 "$@"
