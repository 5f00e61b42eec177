#!/usr/bin/env bash
# Replays the tour script (tests/host/tour.script) in a real window, on an Xvfb display with Mesa's
# software OpenGL (llvmpipe), and prints the replay's figures: peak resident memory, frame times
# (the game's logic + draw list apart from the backend's submission + present: p50, p90, p99 and
# the worst with its scene), every scene's worst frames and builds, and the images decoded inside
# frames. The replay keeps to 60 frames a second (the tour's 261 s of game time take as long;
# --fast runs it unpaced). Each run is a fresh process with fresh settings; --tours N plays the
# tour N times in that one process and window (a peak memory per tour: does it grow?). Installs
# Xvfb and Mesa when missing, and builds the game when it is not built yet.
#   ./scripts/window-tour.sh [--runs N] [--tours N] [--script FILE] [other playday options...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-lib.sh
install_debian_packages xvfb xauth libgl1-mesa-dri libglx-mesa0

runs=1
tours=1
script=tests/host/tour.script
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --tours) tours=$2; shift 2 ;;
    --script) script=$2; shift 2 ;;
    *) extra+=("$1"); shift ;;
  esac
done

build=build
if [ ! -x "$build/bin/playday" ]; then
  scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j"$(nproc)" --target playday
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The X11 window with SDL's OpenGL renderer, on Mesa's software rasteriser (there is no GPU).
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=opengl LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
# Sounds are decoded and mixed as in play, on SDL's silent audio driver unless another is asked
# for (the machines that measure have no sound card; the mixer runs at the device's pace anyway).
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for run in $(seq 1 "$runs"); do
  [ "$runs" -gt 1 ] && echo "== run $run of $runs"
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/bin/playday" --script "$script" --data-dir "$work/data-$run" --stats "$work/stats-$run.txt" \
    --repeat "$tours" ${extra[@]+"${extra[@]}"} 2> "$work/err-$run.txt" || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$work/err-$run.txt" >&2
    echo "window-tour: the replay failed (exit status $status)" >&2
    exit "$status"
  fi
  cat "$work/stats-$run.txt"
  grep -h "^audio:" "$work/err-$run.txt" >&2 || true
  grep -q "renderer opengl" "$work/stats-$run.txt" ||
    echo "window-tour: SDL did not give the OpenGL renderer; these are not OpenGL figures" >&2
done
