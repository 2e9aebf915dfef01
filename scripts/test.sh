#!/usr/bin/env bash
# Sets everything up, builds, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
build=${QUORVANE_BUILD_DIR:-$here/build}
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Most tests wait (on a window manager, a peer, a timer) more than they
# compute, so twice as many run as there are cores. QUORVANE_TEST_JOBS sets the
# number itself.
cores=${QUORVANE_JOBS:-$(nproc)}
ctest --output-on-failure --parallel "${QUORVANE_TEST_JOBS:-$((2 * cores))}" --timeout 600 "$@"
