#!/usr/bin/env bash
# Peer comparison: our generator against the npm package crossword-layout-generator on the same
# word lists and the same 10 x 9 board: first the words of each of our catalogue maps, then random
# lists of bank words that both lay out (PEER_LISTS lists of PEER_LIST_SIZE words, default 30 x 150).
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
ms_per() {  # start end count
  awk -v a="$1" -v b="$2" -v n="$3" 'BEGIN { printf "%.3f", (b - a) / 1e6 / n }'
}

# 1. The words of each of our catalogue maps.
start=$(date +%s%N)
"$mapgen" generate --out "$tmp/maps" >/dev/null
end=$(date +%s%N)
maps=$(ls "$tmp/maps" | wc -l)
echo "crossword-layout-generator $version against mapgen (catalogue of $maps maps in $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", (b - a) / 1e9 }') s)"
echo
node "$here/compare.js" maps "$tmp/maps" "$tmp/node_modules" "$(ms_per "$start" "$end" "$maps")"

# 2. The same random lists of bank words for both; ours may use only those words.
lists=${PEER_LISTS:-30}
size=${PEER_LIST_SIZE:-150}
node "$here/compare.js" make-lists content/words "$tmp/lists" "$lists" "$size"
start=$(date +%s%N)
"$mapgen" layout "$tmp/lists" "$tmp/laid" >/dev/null
end=$(date +%s%N)
node "$here/compare.js" lists "$tmp/lists" "$tmp/laid" "$tmp/node_modules" "$(ms_per "$start" "$end" "$lists")"
