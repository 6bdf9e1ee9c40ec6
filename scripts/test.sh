#!/usr/bin/env bash
# Installs what is needed, builds and runs every test. Headless unless a display is asked for.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
build="${HALVANE_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Qt keeps some allocations for the life of the process; a checking build reports errors, not those.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
cd "$build"
ctest --output-on-failure --parallel "${HALVANE_JOBS:-$(nproc)}" "$@"
