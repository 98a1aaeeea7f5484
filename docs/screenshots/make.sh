#!/usr/bin/env bash
# Remakes the README's screenshots with the game's own script mode (run from the repository root).
# They show the program as it ships: it builds the release program (no developer controls) in
# build-release, the folder ./play uses. Dark mode is the option a player sets (written into the
# preferences), the clear screen is reached by solving stage 1 (all but one word from a saved
# half-done puzzle, the last one bought with hints). The stages run without a content server (the
# day's word popup would cover the title); the daily word and statistics run on a server with a
# fixed day.
set -euo pipefail
out=docs/screenshots
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGV_DEVELOPER_CONTROLS=OFF >/dev/null
cmake --build build-release -j6 --target gridverse gv_assets savetool contentserver
bin=build-release
dark_prefs='{"use_dark_mode":{"t":"i","v":1}}'

# One run per mode for a new player: stage selection, the first-stage guide, the play screen with
# its first word selected, the clue list, the O mark (the word bought letter by letter with hints)
# and the exit popup.
shoot() {
  local mode=$1
  local data script
  data=$(mktemp -d)
  script=$(mktemp)
  if [ "$mode" = dark ]; then printf '%s' "$dark_prefs" > "$data/playerprefs.json"; fi
  {
    echo "wait 0.5"
    echo "tap Main/Popups/Login Popup/Window/guestLoginButton"
    echo "expect screen Title"
    echo "wait 0.8"
    echo "tap Main/Screens/Title Screen/gameStartButton"
    echo "expect screen StageSelect"
    echo "wait 0.8"
    echo "shot $out/stages-$mode.png"
    echo "tap Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0"
    echo "expect screen Play"
    echo "wait 0.8"
    echo "shot $out/guide-$mode.png"
    echo "tap Main/Screens/Play Screen/Guide/skipButton"
    echo "wait 0.3"
    echo "shot $out/play-$mode.png"
    echo "tap Main/Screens/Play Screen/Meaning Panel/clueListButton"
    echo "expect popup ClueList"
    echo "wait 0.6"
    echo "shot $out/clues-$mode.png"
    echo "tap Main/Popups/Clue List Popup/Window/closeButton"
    echo "wait 0.6"
    for _ in 1 2 3 4 5 6 7 8 9 10; do echo "tap Main/Screens/Play Screen/Controls/hintButton"; done
    echo "shot $out/right-$mode.png"
    echo "wait 1.2"
    echo "key escape"
    echo "expect popup PlayExit"
    echo "wait 0.5"
    echo "shot $out/exit-$mode.png"
    echo "quit"
  } > "$script"
  GV_ADS_NOT_READY=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    $bin/gridverse --data-dir "$data" --content-url http://127.0.0.1:9 --script "$script"
  rm -rf "$data" "$script"
}
shoot light
shoot dark

# The clear screen: a guest whose stage 1 has every word but its last solved.
source scripts/lib/stage-one.sh
solved=$(stage_one_all_but_last)
for mode in light dark; do
  data=$(mktemp -d)
  script=$(mktemp)
  seed_stage_one "$data" "$mode" "$solved"
  {
    to_stage_one
    for _ in 1 2 3 4 5 6 7 8 9 10; do echo "tap Main/Screens/Play Screen/Controls/hintButton"; done
    echo "expect screen Clear"
    echo "wait 0.9"
    echo "shot $out/clear-$mode.png"
    echo "quit"
  } > "$script"
  GV_ADS_NOT_READY=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    $bin/gridverse --data-dir "$data" --content-url http://127.0.0.1:9 --script "$script"
  rm -rf "$data" "$script"
done

# The daily word, the no-network popup and the statistics, light and dark, on a fixed server day
# (1 January 2027 in Korea) with a save of seven passed level tests for the statistics.
$bin/tools/contentserver/contentserver --root content/daily --port 8788 \
  --fixed-date "Thu, 31 Dec 2026 15:30:00 GMT" >/dev/null & fixed_server=$!
trap 'kill $fixed_server 2>/dev/null || true' EXIT
for _ in $(seq 50); do curl -s -o /dev/null http://127.0.0.1:8788/ && break; sleep 0.1; done
levels=""
for rights in 2121012121 1221022112 2211112201 1122121221 2112212112 2221121211 1211212221; do
  counts='{"rightAnswerCount":0,"answerCount":0}'
  for ((i = 0; i < 10; i++)); do counts+=",{\"rightAnswerCount\":${rights:i:1},\"answerCount\":2}"; done
  levels+="${levels:+,}{\"completed\":true,\"rightAnswerCountDatas\":[$counts]}"
done
save_json="{\"completeDatas\":[],\"levelDatas\":[$levels],\"coin\":480,\"playedCommonSenseTest\":true,\"loginType\":1}"
script=$(mktemp)
for mode in light dark; do
  data=$(mktemp -d)
  echo "$save_json" | $bin/tools/savetool/savetool encode - "$data/save.dat"
  if [ $mode = dark ]; then printf '%s' "$dark_prefs" > "$data/playerprefs.json"; fi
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
    $bin/gridverse --data-dir "$data" --content-url http://127.0.0.1:8788 --script "$script"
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
    $bin/gridverse --data-dir "$data" --content-url http://127.0.0.1:8788 --script "$script"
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
  $bin/gridverse --data-dir "$data" --content-url http://127.0.0.1:9 --script "$script"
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
  $bin/gridverse --data-dir "$data" --content-url http://127.0.0.1:9 --script "$script"
unset GV_CLOUD_ANSWER_FRAMES
rm -rf "$data" "$script"

# The quiz. A script cannot look before it taps, so each quiz runs twice on the same seed (script
# runs draw from a fixed seed): a reading run dumps every question's letter buttons and the result
# list, and the second run spells the answers, every fourth one wrong for a result with both marks.
export LC_ALL=C.UTF-8
play='Main/Screens/Word Matching Play Canvas'
result='Main/Screens/Common Sense Result'
quiz_save='{"completeDatas":[true,true,true,true,true,true,true,true],"levelDatas":[],"coin":480,"playedCommonSenseTest":false,"loginType":1}'
to_ability="expect screen Title
wait 0.5
tap Main/Screens/Title Screen/wordMatchingGameButton
expect popup Message
wait 0.5
tap Main/Popups/Message Popup/Window/continueButton
wait 4"
to_level="expect screen Title
wait 0.5
tap Main/Screens/Title Screen/gameStartButton
wait 1.5
tap Main/Screens/Stage Select Screen/Page/Level Card/Badge Area/badgeButton
expect popup Message
wait 0.5
tap Main/Popups/Message Popup/Window/continueButton
wait 4"
run_quiz() {  # mode script -> the run's standard output
  local data
  data=$(mktemp -d)
  echo "$quiz_save" | $bin/tools/savetool/savetool encode - "$data/save.dat"
  if [ "$1" = dark ]; then printf '%s' "$dark_prefs" > "$data/playerprefs.json"; fi
  printf '%s\n' "$2" > "$script"
  GV_ADS_NOT_READY=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    $bin/gridverse --data-dir "$data" --content-url http://127.0.0.1:9 --script "$script"
  rm -rf "$data"
}
reading_script() {  # prefix questions
  local s="$1" q i
  for ((q = 0; q < $2; q++)); do
    s+=$'\ndump'
    for ((i = 0; i < 12; i++)); do s+=$'\n'"tap $play/Letter Buttons/Slot $i/Letter Button $i"; done
    s+=$'\nwait 3'
  done
  printf '%s\nwait 3\ndump\nquit\n' "$s"
}
declare -A buttons
words=()
read_quiz() {  # prefix -> words[] and buttons[question,slot]
  local count out q slot label
  count=$(run_quiz light "$1"$'\ndump\nquit' | sed -n "s#^text: $play/Header/Progress/Text | 1/##p")
  out=$(run_quiz light "$(reading_script "$1" "$count")")
  mapfile -t words < <(sed -n "s#^text: $result/Answer Items/View/Content/Answer Item [0-9]*/Box/Word/Text | ##p" <<<"$out")
  buttons=()
  while IFS=$'\t' read -r q slot label; do buttons[$q,$slot]=$label; done < <(awk -v p="control: $play/Letter Buttons/Slot " '
    /^screen: / { q++ }
    index($0, p) == 1 { rest = substr($0, length(p) + 1); split(rest, a, "/"); l = rest; sub(/^[^|]*\| /, "", l); print q "\t" a[1] "\t" l }' <<<"$out")
}
answer_script() {  # prefix [shot] -> taps answering every question, every fourth wrong; the shot shows the first wrong
  local s="$1" shot="${2:-}" q n i j letter word wrong first_wrong=1
  declare -A used
  for ((q = 0; q < ${#words[@]}; q++)); do
    word=${words[q]}
    used=()
    wrong=$(((q + 1) % 4 == 0))
    for ((i = 0; i < ${#word}; i++)); do
      letter=${word:i:1}
      for ((j = 0; j < 12; j++)); do
        n=${buttons[$((q + 1)),$j]}
        [ -n "${used[$j]:-}" ] && continue
        if [ "$wrong" = 1 ]; then [[ "$word" == *"$n"* ]] && continue; else [ "$n" = "$letter" ] || continue; fi
        used[$j]=1
        s+=$'\n'"tap $play/Letter Buttons/Slot $j/Letter Button $j"
        break
      done
    done
    if [ "$wrong" = 1 ] && [ $first_wrong = 1 ] && [ -n "$shot" ]; then
      s+=$'\nwait 1.1\n'"shot $shot"$'\nwait 1.9'
      first_wrong=0
    else
      s+=$'\n'"wait $([ "$wrong" = 1 ] && echo 3 || echo 1.2)"
    fi
  done
  printf '%s\n' "$s"
}

read_quiz "$to_ability"
for mode in light dark; do
  s=$(answer_script "$to_ability
shot $out/quiz-question-$mode.png" "$out/quiz-wrong-$mode.png")
  run_quiz $mode "$s
expect screen CommonSenseResult
wait 3.5
shot $out/result-ability-$mode.png
tap $result/Answer Items/View/Content/Answer Item 4/Box/Plus Button
expect popup WordData
wait 0.8
shot $out/word-data-$mode.png
quit" >/dev/null
done
read_quiz "$to_level"
for mode in light dark; do
  s=$(answer_script "$to_level")
  run_quiz $mode "$s
expect screen CommonSenseResult
wait 3.5
shot $out/result-level-$mode.png
quit" >/dev/null
done
rm -f "$script"
