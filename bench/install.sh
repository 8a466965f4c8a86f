#!/usr/bin/env bash
# The engine's installing step, on a game folder made in TMPDIR (no server):
#   20,000 folders of the previous release turned into files   (goal: well under 1 s of work per thousand)
#     against the file-system floor: the same unlink, rmdir and rename calls made by python3
#   100,000 release paths sharing one checksum, placed as copies (for reading: time per copy)
#   200 files 1,990 folders deep, each in a folder of its own below a shared chain: the work
#     one more folder level adds to a file, against the same in a tree 20 deep   (goal: ratio under 2)
# Wall time on a busy disk is mostly the disk's; the work is the engine's own CPU time.
# Usage: bench/install.sh [BUILD_DIR]   (SCALE=0.1 for a quick run on fewer files)
set -euo pipefail
build=${1:-build}
scale=${SCALE:-1}
command -v python3 >/dev/null || { echo "install: needs python3" >&2; exit 1; }
cmake --build "$build" --target bench_install >/dev/null
driver=$(cd "$build" && pwd)/bench/bench_install
work=$(mktemp -d "${TMPDIR:-/tmp}/qm-bench-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

n() { awk -v s="$scale" -v v="$1" 'BEGIN { r = int(v * s); print (r < 1 ? 1 : r) }'; }
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }
drive() {
  local line
  line=$("$driver" "$@") || { echo "install: the step failed: $line" >&2; exit 1; }
  echo "$line"
}

folders=$(n 20000)
line=$(drive folders "$work/game" "$folders")
wall=$(field seconds "$line"); cpu=$(field cpu_seconds "$line")
floor=$(python3 - "$work/floor" "$folders" <<'PY'
import os, sys, time
root, count = sys.argv[1], int(sys.argv[2])
os.makedirs(root + "/staging")
for i in range(count):
    os.makedirs(f"{root}/d{i}")
    with open(f"{root}/d{i}/f", "w") as f: f.write("0123456789abcdef")
    with open(f"{root}/staging/{i}", "w") as f: f.write("0123456789abcdef")
start = time.monotonic()
for i in range(count):
    os.unlink(f"{root}/d{i}/f"); os.rmdir(f"{root}/d{i}"); os.rename(f"{root}/staging/{i}", f"{root}/d{i}")
print(f"{time.monotonic() - start:.6f}")
PY
)
rm -rf "$work/floor"
awk -v c="$folders" -v w="$wall" -v u="$cpu" -v f="$floor" 'BEGIN {
  printf "%d folders turned into files : %.3f s (%.0f ms per thousand), work %.3f s (%.0f ms per thousand)\n", c, w, w / c * 1e6, u, u / c * 1e6
  printf "the same calls from python3     : %.3f s (%.0f ms per thousand)\n", f, f / c * 1e6
  printf "  goal: work well under 1000 ms per thousand: %s; wall against the floor: ratio %.2f\n", (u / c * 1e3 < 1 ? "met" : "NOT met"), w / f }'

copies=$(n 100000)
line=$(drive copies "$work/game" "$copies")
wall=$(field seconds "$line"); cpu=$(field cpu_seconds "$line")
awk -v c="$copies" -v w="$wall" -v u="$cpu" 'BEGIN {
  printf "%d paths sharing one checksum: %.3f s (%.1f us per copy), work %.3f s\n", c, w, w / c * 1e6, u }'

# The work of a folder level: a run at the depth less a run of the same files one folder deep.
level_cost() {
  local files=$1 depth=$2 deep flat
  deep=$(field cpu_seconds "$(drive deep "$work/game" "$files" "$depth")")
  flat=$(field cpu_seconds "$(drive deep "$work/game" "$files" 1)")
  awk -v d="$deep" -v f="$flat" -v n="$files" -v l="$depth" 'BEGIN { c = (d - f) / (n * (l - 1)); printf "%.9f %.3f\n", (c > 0 ? c : 1e-9), d }'
}
deep_files=$(n 200); shallow_files=$(n 4000)
read -r deep_level deep_work < <(level_cost "$deep_files" 1990)
read -r shallow_level shallow_work < <(level_cost "$shallow_files" 20)
awk -v dl="$deep_level" -v dw="$deep_work" -v sl="$shallow_level" -v sw="$shallow_work" -v dn="$deep_files" -v sn="$shallow_files" 'BEGIN {
  printf "%d files 1990 folders deep placed : work %.3f s, %.2f us per folder level\n", dn, dw, dl * 1e6
  printf "%d files 20 folders deep placed   : work %.3f s, %.2f us per folder level\n", sn, sw, sl * 1e6
  printf "  goal: a deep folder level under 2 times a shallow one: ratio %.2f, %s\n", dl / sl, (dl / sl < 2 ? "met" : "NOT met") }'
