#!/usr/bin/env bash
# Writes the pictures in docs/ from the generated pack: the headless driver walks every scene and
# sub-level and takes a screenshot of each; docsheet lays them out as docs/scenes.png and scales
# the main screen down to docs/screenshot.png (the README's picture).
#   scripts/docs-pictures.sh [BUILD_DIR]     (default: build, after cmake --build --preset release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT

script=$shots/tour.script
shot() {
  n=$((n + 1))
  printf 'screenshot %s/%02d-%s.png\n' "$shots" "$n" "$1" >>"$script"
}
n=0
cat >"$script" <<EOF
seed 1
host interstitial on
wait 1
EOF
shot start
printf 'until scene MainScreen timeout 20\nwait 3\n' >>"$script"
shot main
printf 'tap 250 157\nuntil scene LevelScreen timeout 5\nwait 2\n' >>"$script"
shot activities

# Back from a mini-game to the activity selection: the back key, then the pop-up's yes.
leave() {
  printf 'key back\nuntil scene Ad_Popup timeout 2\nwait 1\n' >>"$script"
  [ "${1:-}" = popup ] && shot more-games
  printf 'tap 970 584\nuntil scene LevelScreen timeout 3\nwait 2\n' >>"$script"
}

# activity button, scene, name, then the sub-level buttons
activity() {
  local at=$1 scene=$2 name=$3 i=0
  shift 3
  for sub in "$@"; do
    i=$((i + 1))
    printf 'tap %s\nuntil scene SubLevelScreen timeout 5\nwait 2\n' "$at" >>"$script"
    [ $i = 1 ] && shot "$name-levels"
    printf 'tap %s\nuntil scene %s timeout 10\nwait 3\n' "$sub" "$scene" >>"$script"
    shot "$name-$i"
    if [ "$name" = cooking ] && [ $i = 1 ]; then leave popup; else leave; fi
  done
}
activity "762 150" FoodDish cooking "262 485" "512 485" "762 485" "262 150" "512 150" "762 150"
activity "762 485" ActivityView outdoor "387 485" "637 485" "512 150"
activity "262 150" MedicalView doctor "387 485" "637 485" "512 150"
activity "512 485" SaloonView salon "387 485" "637 485" "387 150" "637 150"

printf 'tap 262 485\nuntil scene DressUp timeout 10\nwait 3\n' >>"$script"
shot dress-up
leave
printf 'tap 512 150\nuntil scene DanceView timeout 10\nwait 3\ntap 152 70\nwait 1.5\n' >>"$script"
shot dance
echo sync >>"$script"

"$build/bin/playday" --headless --assets "$build/assets" --script "$script" --trace "$shots/trace.jsonl" >/dev/null 2>&1 ||
  { echo "docs-pictures: the driver stopped; trace in $shots/trace.jsonl" >&2; tail -3 "$shots/trace.jsonl" >&2; exit 1; }
"$build/bin/docsheet" docs/scenes.png 5 200 150 "$shots"/[0-9]*.png
"$build/bin/docsheet" docs/screenshot.png 1 640 480 "$shots"/02-main.png
ls -l docs/scenes.png docs/screenshot.png
