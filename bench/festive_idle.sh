#!/usr/bin/env bash
# The idle launcher's CPU in and out of the festive season, beside headless Chromium on the
# same built page in season (see festive_idle.js). Needs the automation build and dist/.
# Usage: bench/festive_idle.sh [BUILD_DIR]   (SECONDS_EACH=N per measurement, THREADS=1 for
# the busiest threads of each)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
QM_LAUNCHER_BIN=${QM_LAUNCHER_BIN:-$build/automation/quillmarsh-launcher} node "$here/festive_idle.js"
