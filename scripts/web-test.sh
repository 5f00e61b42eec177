#!/usr/bin/env bash
# Builds the web version and runs its browser tests in headless Chromium (the system's chromium
# driven by playwright-core): the page, the driver's script bridge, the frame against the desktop
# host's headless screenshot. Then the page's frame-time benchmark of the heaviest scene.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only
# The desktop host draws the reference frame and plays the reference tour.
cmake --build --preset release --target playday image_usage -j"$(nproc)"
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 node --test --test-concurrency=1 tests/)
node web/bench.mjs
