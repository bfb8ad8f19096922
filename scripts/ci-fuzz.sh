#!/usr/bin/env bash
# CI: builds every fuzz target with a corpus folder (a new target joins by
# having one), then runs them side by side for FUZZ_SECONDS each (default
# 30) from the committed corpus; any finding fails the run. The corpus
# replay alone is also part of the test suite (fuzz_corpus.TARGET).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
logs=build-fuzz/logs
mkdir -p "$logs"
targets=()
for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done

# Build one after the other (each build uses every core), run together.
for target in "${targets[@]}"; do scripts/fuzz "$target" 0 >"$logs/$target.build.log" 2>&1 || {
  tail -n 40 "$logs/$target.build.log"; echo "fuzz target $target: build or corpus replay failed" >&2; exit 1; }
done
pids=()
for target in "${targets[@]}"; do
  FUZZ_NO_BUILD=1 scripts/fuzz "$target" "$seconds" >"$logs/$target.log" 2>&1 &
  pids+=("$!")
done
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $target, $seconds s: $(grep -E '^#[0-9]+.*DONE' "$logs/$target.log" | tail -n 1)"
  else
    tail -n 60 "$logs/$target.log"
    echo "fuzz target $target: finding (see above; the input is in build-fuzz/findings/)" >&2
    status=1
  fi
done
exit "$status"
