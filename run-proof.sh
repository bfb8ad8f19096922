#!/usr/bin/env bash
# Builds the programs (Release: pendulum_proof, pendulum_scan, pendulum_check
# and, when MPI is installed, pendulum_scan_mpi) and runs the whole proof in
# this folder; the arguments, if any, go to the prover (./run-proof.sh --help
# lists them). PENDULUM_BUILD_JOBS limits the build jobs (default: all cores).
# Statistics, drawings, certificates and summary.json go to Result/; the
# complete console output is kept in proof-console.log and the solver's
# messages in solver-messages.log. The screen shows the build, a progress
# line, the verdicts and a summary table. The exit status is the program's:
# 0 proved and written, 1 a statement failed, 2 a result file could not be
# written, 130/143 interrupted.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(scripts/build-jobs)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPENDULUM_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$jobs" --target programs
mkdir -p Result
set +e
# Ctrl-C reaches the program only: the filter ignores it and ends when the
# program has removed its unfinished files and closed its output.
./build/proof/pendulum_proof --no-pause --log solver-messages.log "$@" < /dev/null |
  (trap '' INT TERM; tee proof-console.log | grep --line-buffered -v -E '^( \*\*\* |Eroor$|$)')
status=${PIPESTATUS[0]}
echo "Console output: proof-console.log ($(wc -l < proof-console.log) lines)"
exit "$status"
