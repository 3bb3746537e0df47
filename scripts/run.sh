#!/usr/bin/env bash
# Installs what is missing, builds and starts Veskarol.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${VESKAROL_BUILD_DIR:-$root/build}/bin/veskarol" "$@"
