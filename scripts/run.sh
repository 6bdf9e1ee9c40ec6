#!/usr/bin/env bash
# Installs what is needed, builds and starts the console.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
build="${HALVANE_BUILD_DIR:-$root/build}"
exec "$build/halvane" "$@"
