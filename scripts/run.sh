#!/usr/bin/env bash
# Sets everything up, builds, and starts Quorvane.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
# Only what the program needs: the test programs are built by scripts/test.sh.
QUORVANE_TARGETS=${QUORVANE_TARGETS:-quorvane} "$here/scripts/build.sh"
exec "${QUORVANE_BUILD_DIR:-$here/build}/src/app/quorvane" "$@"
