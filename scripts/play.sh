#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
# The image usage list beside the pack is made by the game itself, so it is a target of its own.
cmake --build --preset release -j"$(nproc)" --target playday image_usage
exec build/bin/playday "$@"
