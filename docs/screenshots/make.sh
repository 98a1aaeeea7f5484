#!/usr/bin/env bash
# Remakes the README's screenshots with the game's own script mode (run from the repository root
# after a build; the content server gives the day's word).
set -euo pipefail
out=docs/screenshots
build/tools/contentserver/contentserver --root content/daily --port 8787 & server=$!
trap 'kill $server 2>/dev/null || true' EXIT
data=$(mktemp -d)
script=$(mktemp)
cat > "$script" <<SCRIPT
wait 1.5
shot $out/play-light.png
tap Cell 44
wait 0.5
tap Letter Button 0
tap Letter Button 5
wait 0.6
shot $out/play-entering.png
key d
wait 0.5
shot $out/play-dark.png
quit
SCRIPT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software build/gridverse --dev-scene --data-dir "$data" --script "$script"
rm -rf "$data" "$script"
