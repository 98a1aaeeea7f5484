#!/usr/bin/env bash
# Peer comparison: our generator against the npm package crossword-layout-generator on the same
# word lists (the words of each of our maps) and the same 10 x 9 board.
#   bench/peer/run.sh [BUILD_DIR]     (default build/; needs node and npm)
# The package goes into a temporary folder that is removed afterwards; nothing of it is kept.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
mapgen="$build/tools/mapgen/mapgen"
[ -x "$mapgen" ] || { echo "no $mapgen: build the mapgen target first" >&2; exit 1; }
command -v npm >/dev/null && command -v node >/dev/null || { echo "node and npm are needed" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
npm install --prefix "$tmp" --no-save --no-audit --no-fund --loglevel=error crossword-layout-generator >/dev/null
version="$(node -p "require('$tmp/node_modules/crossword-layout-generator/package.json').version")"

cd "$repo"
start=$(date +%s%N)
"$mapgen" generate --out "$tmp/maps" >/dev/null
end=$(date +%s%N)
maps=$(ls "$tmp/maps" | wc -l)
ms_per_map=$(awk -v a="$start" -v b="$end" -v n="$maps" 'BEGIN { printf "%.3f", (b - a) / 1e6 / n }')

echo "crossword-layout-generator $version against mapgen (whole catalogue in $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", (b - a) / 1e9 }') s)"
node "$here/compare.js" "$tmp/maps" "$tmp/node_modules" "$ms_per_map"
