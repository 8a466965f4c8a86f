#!/usr/bin/env bash
# Decoding speed of the embedded interface: the launcher's decoder against the reference
# brotli CLI (Debian package brotli) on the same stored streams.
# Usage: bench/assets_decode.sh [BUILD_DIR]   (ROUNDS=N to change the repetitions)
set -euo pipefail
build=${1:-build}
rounds=${ROUNDS:-300}

command -v brotli >/dev/null || { echo "assets_decode: needs the brotli CLI (apt-get install brotli)" >&2; exit 1; }
cmake --build "$build" --target bench_assets_decode >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

line=$("$build/bench/bench_assets_decode" "$rounds" "$work")
eval "$line"  # assets= stored= decoded= rounds= seconds=

# One CLI process tests (fully decodes, discarding the output) every stream, every round, so its
# start-up is shared by all rounds.
streams=("$work"/*.br)
args=()
for ((i = 0; i < rounds; i++)); do args+=("${streams[@]}"); done
brotli -t "${args[@]}"  # warm the page cache
start=$(date +%s.%N)
brotli -t "${args[@]}"
end=$(date +%s.%N)

awk -v assets="$assets" -v stored="$stored" -v decoded="$decoded" -v rounds="$rounds" \
    -v ours="$seconds" -v cli="$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" 'BEGIN {
  mb = decoded * rounds / 1e6
  printf "embedded assets: %d files, %d bytes stored, %d bytes decoded, %d rounds\n", assets, stored, decoded, rounds
  printf "launcher decode_asset: %8.1f MB/s (%.3f s)\n", mb / ours, ours
  printf "brotli -t (CLI)      : %8.1f MB/s (%.3f s)\n", mb / cli, cli
  printf "ratio launcher / CLI : %8.2f\n", cli / ours
}'
