#!/usr/bin/env bash
# Builds everything (Release) and runs all tests; PENDULUM_BUILD_JOBS limits
# the build and test jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(scripts/build-jobs)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPENDULUM_BUILD_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
cd build
start=$SECONDS
status=0
ctest --output-on-failure -j "$jobs" || status=$?
elapsed=$((SECONDS - start))
echo "Tests took ${elapsed} s ($((elapsed / 60)) min $((elapsed % 60)) s)"
exit "$status"
