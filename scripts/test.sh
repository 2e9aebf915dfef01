#!/usr/bin/env bash
# Sets everything up, builds, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
build=${QUORVANE_BUILD_DIR:-$here/build}
export QT_QPA_PLATFORM=offscreen
cd "$build"
# One test per core: at twice as many, tests that wait on a desktop's opener
# under xvfb-run or on the program's own placing timers failed on a loaded
# two-core run. QUORVANE_TEST_JOBS sets the number itself.
ctest --output-on-failure --parallel "${QUORVANE_TEST_JOBS:-${QUORVANE_JOBS:-$(nproc)}}" --timeout 600 "$@"
