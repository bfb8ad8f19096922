#!/usr/bin/env bash
# Builds everything with clang in build-clang/ (the same flags as the gcc
# build, -frounding-math -ffp-contract=off included) and runs the tests except
# the full program run (label `program`), which the gcc build runs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(scripts/build-jobs)
CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DPENDULUM_BUILD_TESTS=ON >/dev/null
cmake --build build-clang -j "$jobs"
ctest --test-dir build-clang -j "$jobs" -LE program --output-on-failure
