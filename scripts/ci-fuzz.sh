#!/usr/bin/env bash
# CI: runs every fuzz target from its committed corpus for FUZZ_SECONDS each
# (default 40), one after the other; the first finding fails the run. The
# corpus replay alone is also part of the test suite (fuzz_corpus.TARGET).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-40}
mkdir -p build-fuzz/logs
# Every target with a corpus folder (a new target joins by having one).
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  echo "== fuzz $target for $seconds s"
  # Only the summary lines: the progress lines of a clean run say nothing.
  if ! scripts/fuzz "$target" "$seconds" >"build-fuzz/logs/$target.log" 2>&1; then
    tail -n 80 "build-fuzz/logs/$target.log"
    echo "fuzz target $target: finding (see above; the input is in build-fuzz/findings/)" >&2
    exit 1
  fi
  grep -E "^#[0-9]+.*DONE|stat::number_of_executed_units|stat::average_exec_per_sec" "build-fuzz/logs/$target.log" || true
done
