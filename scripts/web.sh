#!/usr/bin/env bash
# Builds the web version (WebAssembly, in build-web/bin) and serves it on localhost, printing the
# address to open in a browser. Usage: ./scripts/web.sh [--port N] [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --build-only) serve=0; shift ;;
    *) echo "usage: $0 [--port N] [--build-only]" >&2; exit 2 ;;
  esac
done
scripts/deps.sh
scripts/web-deps.sh
jobs=$(nproc)
# The asset pack (and the image usage list beside it) is made by the native build; the page serves
# the same pack.
cmake --preset release >/dev/null
cmake --build --preset release --target assets image_usage -j"$jobs"
# Debian's emscripten finds its JavaScript libraries there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DPLAYDAY_WEB_ASSETS="$PWD/build/assets" >/dev/null
cmake --build build-web -j"$jobs"
[ "$serve" = 1 ] || exit 0
exec node web/serve.mjs build-web/bin "$port"
