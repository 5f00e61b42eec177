#!/usr/bin/env bash
# Installs what the web build and its browser tests need, only what is missing: Debian's
# emscripten and chromium, then the npm packages pinned in web/package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-lib.sh
packages=(emscripten chromium libstb-dev)
command -v npm >/dev/null || packages+=(nodejs npm)
install_debian_packages "${packages[@]}"

PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm_ci_when_stale web

# Emscripten has no zlib or tinyxml2 without downloading its ports: build Debian's own sources of
# the two libraries the engine links, fetched once into .cache/web-deps.
deps=.cache/web-deps
if [ ! -f "$deps/ready" ]; then
  echo "Fetching the zlib and tinyxml2 sources into $deps"
  rm -rf "$deps"
  mkdir -p "$deps/apt/lists/partial" "$deps/src"
  echo "deb-src http://deb.debian.org/debian bookworm main" > "$deps/apt/sources.list"
  apt_opts=(-o Dir::Etc::SourceList="$PWD/$deps/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
            -o Dir::State::Lists="$PWD/$deps/apt/lists" -o Debug::NoDropPrivs=1 -o APT::Sandbox::User=root)
  apt-get "${apt_opts[@]}" update -qq
  (cd "$deps/src" && apt-get "${apt_opts[@]}" source --download-only -qq zlib tinyxml2)
  for tarball in "$deps"/src/zlib_*.orig.tar.* "$deps"/src/tinyxml2_*.orig.tar.*; do
    tar -xf "$tarball" -C "$deps"
  done
  mv "$deps"/zlib-* "$deps/zlib"
  mv "$deps"/tinyxml2-* "$deps/tinyxml2"
  touch "$deps/ready"
fi
