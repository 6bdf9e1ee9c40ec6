#!/usr/bin/env bash
# Configures (once) and builds halvane into build/ (or $HALVANE_BUILD_DIR). Incremental.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALVANE_BUILD_DIR:-$root/build}"
# Several checkouts of the tree share one compiler cache when paths are taken relative to the root.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${HALVANE_BUILD_TYPE:-RelWithDebInfo}" \
    -DHALVANE_SANITIZE="${HALVANE_SANITIZE:-OFF}"
fi
cmake --build "$build" --parallel "${HALVANE_JOBS:-$(nproc)}"
