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

# The daily word, the no-network popup and the statistics, light and dark, on a fixed server day
# (1 January 2027 in Korea) with a save of seven passed level tests for the statistics.
build/tools/contentserver/contentserver --root content/daily --port 8788 \
  --fixed-date "Thu, 31 Dec 2026 15:30:00 GMT" >/dev/null & fixed_server=$!
trap 'kill $server $fixed_server 2>/dev/null || true' EXIT
for _ in $(seq 50); do curl -s -o /dev/null http://127.0.0.1:8788/ && break; sleep 0.1; done
levels=""
for rights in 2121012121 1221022112 2211112201 1122121221 2112212112 2221121211 1211212221; do
  counts='{"rightAnswerCount":0,"answerCount":0}'
  for ((i = 0; i < 10; i++)); do counts+=",{\"rightAnswerCount\":${rights:i:1},\"answerCount\":2}"; done
  levels+="${levels:+,}{\"completed\":true,\"rightAnswerCountDatas\":[$counts]}"
done
save_json="{\"completeDatas\":[],\"levelDatas\":[$levels],\"coin\":480,\"playedCommonSenseTest\":true,\"loginType\":1}"
for mode in light dark; do
  data=$(mktemp -d)
  echo "$save_json" | build/tools/savetool/savetool encode - "$data/save.dat"
  if [ $mode = dark ]; then printf '{"use_dark_mode":{"t":"i","v":1}}' > "$data/playerprefs.json"; fi
  cat > "$script" <<SCRIPT
expect screen Title
expect popup DailyCommonSense
wait 0.8
shot $out/daily-hidden-$mode.png
tap Main/Popups/DailyCommonSense/Window/WordCard/questionMarkObject
wait 1.5
shot $out/daily-revealed-$mode.png
tap Main/Popups/DailyCommonSense/Window/closeButton
expect nopopup
wait 0.3
tap Main/Screens/Title Screen/statisticsButton
expect screen Statistics
wait 0.4
tap Main/Screens/Statistics/howto/Card/closeButton
wait 1.2
shot $out/statistics-$mode.png
quit
SCRIPT
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    build/gridverse --data-dir "$data" --content-url http://127.0.0.1:8788 --script "$script"
  cat > "$script" <<SCRIPT
expect screen Title
wait 0.5
tap Main/Screens/Title Screen/dailyCommonsenseButton
expect popup InternetConnectionWarning
wait 0.8
shot $out/no-network-$mode.png
quit
SCRIPT
  GV_NO_INTERNET=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    build/gridverse --data-dir "$data" --content-url http://127.0.0.1:8788 --script "$script"
  rm -rf "$data"
done
rm -f "$script"

# The game as it starts: the login popup, the loading screen, the title, the options and the shop,
# light then dark. No content server (so the daily word does not open by itself); sign-in answers
# after 1.5 s so the loading screen can be seen.
data=$(mktemp -d)
script=$(mktemp)
cat > "$script" <<SCRIPT
expect popup Login
wait 0.8
shot $out/login-light.png
tap Main/Popups/Login Popup/Window/guestLoginButton
expect screen Title
wait 1
shot $out/title-light.png
tap Main/Top/Top Bar/optionButton
wait 0.8
shot $out/option-light.png
tap Main/Popups/Option Popup/Window/googleLoginButton
expect screen Loading
wait 0.8
shot $out/loading-light.png
expect screen Title
wait 0.6
tap Main/Top/Top Bar/coinObject
wait 0.8
shot $out/shop-light.png
tap Main/Popups/Shop Popup/Window/closeButton
wait 0.6
tap Main/Top/Top Bar/optionButton
wait 0.6
tap Main/Popups/Option Popup/Window/Dark Mode Row/Control/darkModeToggleController
wait 0.8
shot $out/option-dark.png
tap Main/Popups/Option Popup/Window/closeButton
wait 0.6
shot $out/title-dark.png
tap Main/Top/Top Bar/coinObject
wait 0.8
shot $out/shop-dark.png
quit
SCRIPT
export GV_CLOUD_ANSWER_FRAMES=90
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  build/gridverse --data-dir "$data" --content-url http://127.0.0.1:9 --script "$script"
# A new player on the same phone (the dark setting stays with the phone).
rm -f "$data/save.dat"
cat > "$script" <<SCRIPT
expect popup Login
wait 0.8
shot $out/login-dark.png
tap Main/Popups/Login Popup/Window/googleLoginButton
wait 0.8
expect screen Loading
shot $out/loading-dark.png
quit
SCRIPT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  build/gridverse --data-dir "$data" --content-url http://127.0.0.1:9 --script "$script"
unset GV_CLOUD_ANSWER_FRAMES
rm -rf "$data" "$script"
