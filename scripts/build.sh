#!/usr/bin/env bash
# Configures and builds Quorvane in build/ (or $QUORVANE_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANE_BUILD_DIR:-$here/build}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Paths relative to the checkout, so a fresh clone elsewhere reuses the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
export CCACHE_NOHASHDIR=true
# Sources that use the precompiled header are cacheable only with these.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# Every source includes the 300 MB precompiled header, which ccache would hash
# afresh for each of them (tens of seconds under load); the inode cache hashes
# it once.
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-true}
if [ ! -f "$build/build.ninja" ] || [ "$#" -gt 0 ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${QUORVANE_BUILD_TYPE:-RelWithDebInfo}" "$@"
fi
# Picks up new folders and files.
cmake "$build" >/dev/null
# QUORVANE_JOBS limits the compile jobs (several builds on one machine);
# QUORVANE_TARGETS builds only the named targets (space-separated).
targets=()
for t in ${QUORVANE_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "${QUORVANE_JOBS:-$(nproc)}" "${targets[@]}"
