#!/usr/bin/env bash
# Installs what the build needs, only what is missing: Debian packages (the next to last line makes
# the game's own Debian packages and checks their menu entry and AppStream file; the last builds
# the fuzz targets with clang's libFuzzer), then the npm
# packages pinned in tools/assetgen/package-lock.json (the vector art the asset generator renders).
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libtinyxml2-dev nlohmann-json3-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation librsvg2-dev
  espeak-ng fluidsynth fluid-soundfont-gm lame
  dpkg-dev file desktop-file-utils appstream
  clang libclang-rt-14-dev)
# npm may come with a nodejs from elsewhere; Debian's otherwise.
command -v npm >/dev/null || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

npm_dir=tools/assetgen
if [ ! -f "$npm_dir/node_modules/.package-lock.json" ] ||
   [ "$npm_dir/package-lock.json" -nt "$npm_dir/node_modules/.package-lock.json" ]; then
  echo "Installing the npm packages of $npm_dir"
  (cd "$npm_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
