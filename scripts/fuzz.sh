#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a bounded time each, from its seed corpus in
# tests/fuzz/corpus (new inputs go to a scratch folder; the repository is not changed).
# Usage: scripts/fuzz.sh [seconds per target, default 20]. Fails at the first crash, leaving the
# input that crashed as crash-* (or leak-*, timeout-*) in the current folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0"
for target in png plist skeleton_json atlas sound_header settings script; do
  mkdir -p "$scratch/$target"
  log="$scratch/$target.log"
  status=0
  build-fuzz/bin/${target}_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 "$scratch/$target" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: $target: ${runs:-0} inputs in ${seconds}s, $(ls "$scratch/$target" | wc -l) new in the corpus"
  if [ "$status" -ne 0 ]; then
    grep -E -A30 '^==[0-9]+==|ERROR|SUMMARY|crash-|timeout-|leak-' "$log" | head -60 >&2
    echo "fuzz: $target FAILED" >&2
    exit 1
  fi
done
