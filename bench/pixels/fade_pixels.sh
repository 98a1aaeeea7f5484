#!/usr/bin/env bash
# The game's own blend against SDL's, in screenshots of the real program (software renderer): the
# exit popup opening and at rest over the play screen, the clear screen mid-fade over the play
# screen fading out, light and dark. Each run is made twice, the second with GV_SDL_BLEND=1, and
# the largest difference of any channel is printed. Run from the repository root after a build:
#   bench/pixels/fade_pixels.sh [build folder, default build] [folder for the shots, default a new one]
set -euo pipefail
bin=${1:-build}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
source scripts/lib/stage-one.sh
solved=$(stage_one_all_but_last)
for mode in light dark; do
  for blend in own sdl; do
    data=$(mktemp -d)
    script=$(mktemp)
    seed_stage_one "$data" "$mode" "$solved"
    {
      to_stage_one
      echo "key escape"
      echo "expect popup PlayExit"
      echo "wait 0.1"
      echo "shot $out/popup-opening-$mode-$blend.png"
      echo "wait 0.8"
      echo "shot $out/popup-rest-$mode-$blend.png"
      echo "key escape"
      echo "expect nopopup"
      echo "wait 0.6"
      for _ in 1 2 3 4 5 6 7 8 9 10; do echo "tap Main/Screens/Play Screen/Controls/hintButton"; done
      echo "expect screen Clear"
      echo "wait 0.1"
      echo "shot $out/clear-fading-$mode-$blend.png"
      echo "quit"
    } > "$script"
    env_blend=()
    if [ "$blend" = sdl ]; then env_blend=(GV_SDL_BLEND=1); fi
    env "${env_blend[@]}" GV_ADS_NOT_READY=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
      SDL_FRAMEBUFFER_ACCELERATION=0 "$bin/gridverse" --data-dir "$data" --content-url http://127.0.0.1:9 --script "$script" >/dev/null
    rm -rf "$data" "$script"
  done
done
python3 - "$out" <<'PY'
import struct, sys, zlib, pathlib

def read_png(path):
    data = pathlib.Path(path).read_bytes()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 6, "8-bit RGBA expected"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows

out = pathlib.Path(sys.argv[1])
worst = 0
for own in sorted(out.glob("*-own.png")):
    sdl = own.with_name(own.name.replace("-own.png", "-sdl.png"))
    (w, h, a), (_, _, b) = read_png(own), read_png(sdl)
    most = max(max(abs(x - y) for i, (x, y) in enumerate(zip(ra, rb)) if i % 4 != 3) for ra, rb in zip(a, b))
    worst = max(worst, most)
    print(f"{own.name[:-8]}: largest difference {most}/255")
print(f"largest difference of all: {worst}/255 (shots in {out})")
PY
