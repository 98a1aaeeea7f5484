# Sourced by the screenshot scripts: a guest whose stage 1 has every word but its last solved, and
# the script lines that walk from the title to that stage. $bin is the build folder.

# The solved words as a JSON list's items (every answer of map 1 but the last).
stage_one_all_but_last() {
  local -a words
  local solved="" i
  mapfile -t words < <(sed -n 's/.*"word": *"\([^"]*\)".*/\1/p' "$bin/assets/content/maps/0001.json")
  for ((i = 0; i + 1 < ${#words[@]}; i++)); do solved+="${solved:+,}\"${words[i]}\""; done
  printf '%s' "$solved"
}

# seed_stage_one DATA MODE SOLVED: that guest's save, progress and preferences (guide seen; dark
# when MODE is dark) in the data folder DATA.
seed_stage_one() {
  local data=$1 mode=$2 solved=$3 prefs
  echo '{"completeDatas":[],"levelDatas":[],"coin":200,"playedCommonSenseTest":false,"loginType":1}' |
    "$bin/tools/savetool/savetool" encode - "$data/save.dat"
  echo "{\"0\":{\"matchedWords\":[$solved]}}" | "$bin/tools/savetool/savetool" encode - "$data/progress.dat" --kind progress
  prefs='{"first_stage_guide":{"t":"i","v":0}'
  if [ "$mode" = dark ]; then prefs+=',"use_dark_mode":{"t":"i","v":1}'; fi
  printf '%s}' "$prefs" > "$data/playerprefs.json"
}

# Script lines from the title to stage 1's play screen.
to_stage_one() {
  echo "expect screen Title"
  echo "wait 0.8"
  echo "tap Main/Screens/Title Screen/gameStartButton"
  echo "expect screen StageSelect"
  echo "wait 0.8"
  echo "tap Main/Screens/Stage Select Screen/Page/Stages/stageSelectButton0"
  echo "expect screen Play"
  echo "wait 0.8"
}
