#!/usr/bin/env bash
# Builds the program (Release) and runs the whole proof in this folder. The
# drawings and statistics go to Result/; the console output is kept in
# proof-console.log; only the verdicts are shown.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPENDULUM_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target pendulum_proof
mkdir -p Result
set +e
./build/proof/pendulum_proof < /dev/null | tee proof-console.log | grep -v -E '^( \*\*\* |Eroor$|$)'
status=${PIPESTATUS[0]}
echo "Console output: proof-console.log; statistics and drawings: Result/"
exit "$status"
