#!/usr/bin/env bash
# Installs what the build needs, only what is missing: Debian packages (the next to last line makes
# the game's own Debian packages and checks their menu entry and AppStream file; the last builds
# the fuzz targets with clang's libFuzzer), then the npm
# packages pinned in tools/assetgen/package-lock.json (the vector art the asset generator renders).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-lib.sh
packages=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libtinyxml2-dev nlohmann-json3-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation librsvg2-dev
  espeak-ng fluidsynth fluid-soundfont-gm lame
  dpkg-dev file desktop-file-utils appstream
  clang libclang-rt-14-dev)
# npm may come with a nodejs from elsewhere; Debian's otherwise.
command -v npm >/dev/null || packages+=(nodejs npm)
install_debian_packages "${packages[@]}"

npm_ci_when_stale tools/assetgen
