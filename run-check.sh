#!/usr/bin/env bash
# Builds the independent checker (Release) and re-verifies every proof
# certificate in Result/. Passes on the checker's exit status: 0 all
# certificates found were verified, 1 one was rejected, 2 bad input, 3 one
# holds another parameter box than the one asked for (--damping/--forcing).
# PENDULUM_BUILD_JOBS limits the build jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(scripts/build-jobs)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPENDULUM_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$jobs" --target pendulum_check
set +e
./build/check/pendulum_check "$@" Result
exit $?
