#!/usr/bin/env bash
# Runs every benchmark against the build folder given; each prints its figures and ratios.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
"$here/asset_sizes.sh"
"$here/assets_decode.sh" "$build"
"$here/sync.sh" "$build"
"$here/readers.sh" "$build"
"$here/install.sh" "$build"
"$here/festive_idle.sh" "$build"
