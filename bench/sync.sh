#!/usr/bin/env bash
# The sync engine against reference tools on the same data, on loopback:
#   a full verify of about 2 GB          against openssl dgst -sha256     (goal: ratio >= 0.9)
#   a re-check of 20,000 cached files    against a find stat walk          (goal: <= 2x per file)
#   a 1 GB download from nginx           against curl -o                   (goal: ratio >= 0.9)
#                                        against curl -o, then its flush   (goal: ratio >= 1.0)
#   the same beside 1 GB of unrelated unflushed data, against the clean run (goal: <= 1.2x)
#   2,000 small files from nginx         against curl, one connection      (goal: ratio >= 0.8)
#   first installs of 20,000 and 200,000 small files: time per file (goal: 200,000 within 1.3x
#                                        of 20,000) and peak memory above idle (goal: < 100 MB)
#   the peak memory of a 2 GB sync       against an idle run of the driver (goal: < 64 MB above)
# nginx, started here with its own config, serves the manifests and the files: the engine
# takes both from the one server address, so the curl runs fetch from that same nginx.
# The engine flushes what it writes; each data set and each reference tool's output is
# flushed before the next timed run, so that no run pays for another's data.
# Usage: bench/sync.sh [BUILD_DIR]   (SCALE=0.01 for a quick run on less data)
set -euo pipefail
build=${1:-build}
scale=${SCALE:-1}

nginx=$(command -v nginx || echo /usr/sbin/nginx)
for tool in "$nginx" curl openssl find python3; do
  command -v "$tool" >/dev/null || { echo "sync: needs $tool" >&2; exit 1; }
done
cmake --build "$build" --target bench_sync >/dev/null
driver=$(cd "$build" && pwd)/bench/bench_sync

work=$(mktemp -d "${TMPDIR:-/tmp}/qm-bench-sync.XXXXXX")
nginx_pid=
cleanup() {
  if [[ -n $nginx_pid ]]; then kill "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

n() { awk -v s="$scale" -v v="$1" 'BEGIN { r = int(v * s); print (r < 1 ? 1 : r) }'; }
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.6f", b - a }'; }
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }
# Writes out everything waiting for the disk that holds the work folder.
settle() { sync -f "$work"; }
# Runs the driver; stops the benchmark when the sync did not end "done".
drive() {
  local line
  line=$("$driver" "$@") || { echo "sync: the engine failed: $line" >&2; cat "$work/nginx/error.log" >&2; exit 1; }
  echo "$line"
}

# nginx as the nginx tests start it: in the foreground, one worker, everything in the temp folder.
mkdir -p "$work/nginx/root" "$work/nginx/temp" "$work/data" "$work/install"
for try in 1 2 3 4 5; do
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  t=$work/nginx/temp
  cat >"$work/nginx/nginx.conf" <<EOF
daemon off;
master_process off;
worker_processes 1;
error_log $work/nginx/error.log;
pid $work/nginx/nginx.pid;
events { worker_connections 64; }
http {
  access_log off;
  client_body_temp_path $t; proxy_temp_path $t; fastcgi_temp_path $t; uwsgi_temp_path $t; scgi_temp_path $t;
  default_type application/octet-stream;
  sendfile on;
  keepalive_requests 100000;
  server { listen 127.0.0.1:$port; root $work/nginx/root; }
}
EOF
  "$nginx" -p "$work/nginx" -c "$work/nginx/nginx.conf" &
  nginx_pid=$!
  for _ in $(seq 100); do
    if curl -s -o /dev/null "http://127.0.0.1:$port/"; then break; fi
    sleep 0.05
  done
  # Alive too: another program may have taken the port first.
  if kill -0 "$nginx_pid" 2>/dev/null && curl -s -o /dev/null "http://127.0.0.1:$port/"; then break; fi
  kill "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; nginx_pid=
done
[[ -n $nginx_pid ]] || { echo "sync: nginx did not start" >&2; cat "$work/nginx/error.log" >&2; exit 1; }
server=http://127.0.0.1:$port
root=$work/nginx/root

verdict() { awk -v r="$1" -v g="$2" -v op="$3" 'BEGIN { ok = (op == ">=" ? r >= g : r <= g); print (ok ? "met" : "NOT met") }'; }
report() {  # name ratio op goal
  printf "%-36s ratio %6.2f   goal %s %s: %s\n" "$1" "$2" "$3" "$4" "$(verdict "$2" "$4" "$3")"
}
results=()

# --- A 2 GB sync: its peak memory; then a full verify of the same files -----------------------
big=$(n 1073741824); mid=$(n 67108864)
"$driver" make "$root" bench-big "1x$big" "16x$mid" >/dev/null
settle
idle=$(drive idle "$work/data" "$work/install" "$server")
synced=$(drive sync "$work/data" "$work/install" "$server" bench-big)
idle_kb=$(field peak_kb "$idle"); sync_kb=$(field peak_kb "$synced")
bytes=$((big + 16 * mid))
echo "2 GB sync: $bytes bytes in 17 files, $(field seconds "$synced") s, peak RSS $sync_kb kB (idle driver $idle_kb kB)"

files=$(find "$work/install/bench-big" -name '*.bin' | sort)
cat $files >/dev/null  # both sides read from the page cache
start=$(now); openssl dgst -sha256 $files >/dev/null; ssl_s=$(since "$start")
verified=$(drive sync "$work/data" "$work/install" "$server" bench-big verify)
verify_s=$(field seconds "$verified")
awk -v b="$bytes" -v o="$verify_s" -v r="$ssl_s" 'BEGIN {
  printf "full verify, launcher     : %8.1f MB/s (%.3f s)\n", b / o / 1e6, o
  printf "openssl dgst -sha256      : %8.1f MB/s (%.3f s)\n", b / r / 1e6, r }'
ratio=$(awk -v o="$verify_s" -v r="$ssl_s" 'BEGIN { print r / o }')
results+=("$(report "verify 2 GB / openssl" "$ratio" ">=" 0.9)")
memory_mb=$(awk -v s="$sync_kb" -v i="$idle_kb" 'BEGIN { print (s - i) / 1024 }')
printf "peak memory of the 2 GB sync: %.1f MB above idle\n" "$memory_mb"
results+=("$(printf "%-36s %6.1f MB   goal < 64 MB: %s" "2 GB sync peak RSS above idle" "$memory_mb" \
  "$(awk -v m="$memory_mb" 'BEGIN { print (m < 64 ? "met" : "NOT met") }')")")
rm -rf "$work/install/bench-big" "$root/files/bench-big" "$work/data"/* 2>/dev/null || true

# --- A 1 GB download: the engine against curl -o from the same nginx -------------------------
one=$(n 1073741824)
"$driver" make "$root" bench-one "1x$one" >/dev/null
settle
url=$server/files/bench-one/1.0/data/g0/0.bin
start=$(now); curl -sf -o "$work/curl.bin" "$url"; curl_s=$(since "$start")
# The durable reference: the same file, then its flush.
sync "$work/curl.bin"; durable_s=$(since "$start")
rm -f "$work/curl.bin"
settle
one_sync=$(drive sync "$work/data" "$work/install" "$server" bench-one)
one_s=$(field seconds "$one_sync")
awk -v b="$one" -v o="$one_s" -v r="$curl_s" -v d="$durable_s" 'BEGIN {
  printf "1 GB download, launcher   : %8.1f MB/s (%.3f s, fetch, hash, flush, install)\n", b / o / 1e6, o
  printf "curl -o                   : %8.1f MB/s (%.3f s)\n", b / r / 1e6, r
  printf "curl -o, then its flush   : %8.1f MB/s (%.3f s)\n", b / d / 1e6, d }'
results+=("$(report "1 GB download / curl -o" "$(awk -v o="$one_s" -v r="$curl_s" 'BEGIN { print r / o }')" ">=" 0.9)")
results+=("$(report "1 GB download / curl -o + flush" "$(awk -v o="$one_s" -v d="$durable_s" 'BEGIN { print d / o }')" ">=" 1.0)")

# The same download while a gigabyte of someone else's unflushed data waits for the disk.
rm -rf "$work/install/bench-one" "$work/data"/*
settle
"$driver" make "$work/foreign" foreign "1x$one" >/dev/null
beside=$(drive sync "$work/data" "$work/install" "$server" bench-one)
beside_s=$(field seconds "$beside")
awk -v b="$one" -v o="$beside_s" 'BEGIN {
  printf "1 GB download beside 1 GB of unflushed data: %8.1f MB/s (%.3f s)\n", b / o / 1e6, o }'
results+=("$(report "1 GB beside unflushed data / clean" "$(awk -v o="$one_s" -v f="$beside_s" 'BEGIN { print f / o }')" "<=" 1.2)")
rm -rf "$work/foreign" "$work/install/bench-one" "$root/files/bench-one" "$work/data"/*
settle

# --- 2,000 small files: the engine against curl fetching the same list over one connection ---
count=$(n 2000)
"$driver" make "$root" bench-small "${count}x16384" >/dev/null
mkdir -p "$work/curl"
for ((i = 0; i < count; i++)); do
  printf 'url = "%s/files/bench-small/1.0/data/g0/%d.bin"\noutput = "%s/curl/%d.bin"\n' "$server" "$i" "$work" "$i"
done >"$work/curl.list"
settle
start=$(now); curl -sf --config "$work/curl.list"; curl_s=$(since "$start")
[[ $(find "$work/curl" -type f | wc -l) -eq $count ]] || { echo "sync: curl fetched too few files" >&2; exit 1; }
settle
small=$(drive sync "$work/data" "$work/install" "$server" bench-small)
small_s=$(field seconds "$small")
awk -v c="$count" -v o="$small_s" -v r="$curl_s" 'BEGIN {
  printf "%d files of 16 KiB, launcher: %8.0f files/s (%.3f s)\n", c, c / o, o
  printf "curl, one connection        : %8.0f files/s (%.3f s)\n", c / r, r }'
results+=("$(report "small files / curl" "$(awk -v o="$small_s" -v r="$curl_s" 'BEGIN { print r / o }')" ">=" 0.8)")
rm -rf "$work/install/bench-small" "$root/files/bench-small" "$work/curl"

# --- First installs of many small files: time per file and peak memory -----------------------
# Runs a first install of COUNT files of 256 bytes as game GAME (kept for what follows); prints
# its seconds and peak kB.
first_install() {
  "$driver" make "$root" "$2" "${1}x256" >/dev/null
  settle
  drive sync "$work/data" "$work/install" "$server" "$2"
}
huge=$(n 200000)
line=$(first_install "$huge" bench-huge)
huge_s=$(field seconds "$line"); huge_kb=$(field peak_kb "$line")
rm -rf "$work/install/bench-huge" "$root/files/bench-huge" "$root/api/games/bench-huge" "$work/data"/*
settle

# --- 20,000 small files: a first install, then a second sync of the cached files -------------
# against a stat walk.
count=$(n 20000)
first=$(first_install "$count" bench-many)
first_s=$(field seconds "$first"); first_kb=$(field peak_kb "$first")
awk -v c="$count" -v h="$huge" -v s="$first_s" -v t="$huge_s" -v m="$first_kb" -v n="$huge_kb" -v i="$idle_kb" 'BEGIN {
  printf "first install of %6d small files: %7.1f us per file (%.3f s), peak %.1f MB above idle\n", c, s / c * 1e6, s, (m - i) / 1024
  printf "first install of %6d small files: %7.1f us per file (%.3f s), peak %.1f MB above idle\n", h, t / h * 1e6, t, (n - i) / 1024 }'
results+=("$(report "first install per file, $huge/$count" \
  "$(awk -v c="$count" -v h="$huge" -v s="$first_s" -v t="$huge_s" 'BEGIN { print (t / h) / (s / c) }')" "<=" 1.3)")
huge_mb=$(awk -v n="$huge_kb" -v i="$idle_kb" 'BEGIN { print (n - i) / 1024 }')
results+=("$(printf "%-36s %6.1f MB   goal < 100 MB: %s" "$huge-file install peak RSS above idle" "$huge_mb" \
  "$(awk -v m="$huge_mb" 'BEGIN { print (m < 100 ? "met" : "NOT met") }')")")
find "$work/install/bench-many" -type f -printf '%s %T@ %i\n' >/dev/null  # warm
start=$(now); find "$work/install/bench-many" -type f -printf '%s %T@ %i\n' >/dev/null; walk_s=$(since "$start")
again=$(drive sync "$work/data" "$work/install" "$server" bench-many)
again_s=$(field seconds "$again")
awk -v c="$count" -v o="$again_s" -v r="$walk_s" 'BEGIN {
  printf "re-check of %d cached files : %6.2f us per file (%.3f s, manifest fetch included)\n", c, o / c * 1e6, o
  printf "find stat walk                : %6.2f us per file (%.3f s)\n", r / c * 1e6, r }'
results+=("$(report "cached re-check / stat walk" "$(awk -v o="$again_s" -v r="$walk_s" 'BEGIN { print o / r }')" "<=" 2)")

echo
echo "sync benchmarks (scale $scale), launcher against the reference on the same data:"
printf '  %s\n' "${results[@]}"
