#!/usr/bin/env bash
# The memory the manifest and verified.json readers hold for texts of tiny values just under
# the manifest body limit (goal: a skipped value costs nothing; kept records well under the
# fifty times the text that a tree of every value took; the worst shape of kept records at most
# four times its text), and the time one read of a release of 20,000 files takes.
# Usage: bench/readers.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target bench_readers >/dev/null
"$build/bench/bench_readers"
