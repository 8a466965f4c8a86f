#!/usr/bin/env bash
# The idle launcher's CPU and its page's main-thread gaps in and out of the festive season, in
# both rendering configurations, beside headless Chromium on the same built page (see
# festive_idle.js). Needs the automation build and dist/.
# Usage: bench/festive_idle.sh [BUILD_DIR]   (ROUNDS=N rounds, SECONDS_EACH=N per measurement,
# THREADS=1 for the busiest threads of each)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
QM_LAUNCHER_BIN=${QM_LAUNCHER_BIN:-$build/automation/quillmarsh-launcher} node "$here/festive_idle.js"
