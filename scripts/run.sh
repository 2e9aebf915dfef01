#!/usr/bin/env bash
# Sets everything up, builds, and starts Quorvane.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
exec "${QUORVANE_BUILD_DIR:-$here/build}/src/app/quorvane" "$@"
