#!/usr/bin/env bash
# The built interface's style sheet and main script against the reference build's sizes
# (71,432 and 360,797 bytes): a goal, printed as figures and ratios, never a failure.
# Usage: bench/asset_sizes.sh [DIST_DIR]   (default: the repository's dist/, which make build fills)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=${1:-"$here/../dist"}
page="$dist/index.html"
[ -f "$page" ] || { echo "asset_sizes: no $page (run make build or cd web && npm run build)" >&2; exit 1; }

# The main script is the module index.html loads; other scripts are chunks it loads later.
main=$(grep -o '<script[^>]*type="module"[^>]*src="[^"]*"' "$page" | head -n 1 | sed 's/.*src="\/\{0,1\}\([^"]*\)"/\1/')
[ -n "$main" ] && [ -f "$dist/$main" ] || { echo "asset_sizes: no main script named in $page" >&2; exit 1; }

css=0
for file in "$dist"/assets/*.css; do
  [ -f "$file" ] && css=$((css + $(stat -c %s "$file")))
done
js=$(stat -c %s "$dist/$main")
others=0
for file in "$dist"/assets/*.js; do
  [ "$file" -ef "$dist/$main" ] || { [ -f "$file" ] && others=$((others + $(stat -c %s "$file"))); }
done

awk -v css="$css" -v js="$js" -v others="$others" -v main="$main" 'BEGIN {
  printf "style sheet (assets/*.css)   : %7d bytes, %4.2f of the reference 71,432\n", css, css / 71432
  printf "main script (%s): %7d bytes, %4.2f of the reference 360,797\n", main, js, js / 360797
  if (others > 0) printf "scripts loaded later (packs) : %7d bytes\n", others
}'
