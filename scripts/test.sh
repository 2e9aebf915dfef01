#!/usr/bin/env bash
# Sets everything up, builds, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
build=${QUORVANE_BUILD_DIR:-$here/build}
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Twice as many tests as cores: most of the suite waits (on X servers, peers,
# sockets, the program's own timers) more than it computes, and on two cores
# a test run per core left them half idle. Tests that truly contend say so
# with RESOURCE_LOCK. QUORVANE_TEST_JOBS sets the number itself.
ctest --output-on-failure --parallel "${QUORVANE_TEST_JOBS:-$((2 * ${QUORVANE_JOBS:-$(nproc)}))}" --timeout 600 "$@"
