#!/bin/sh
# Builds the parallel bisection tests with ThreadSanitizer in their own build
# folder and runs them: the stand-in statements and two short real statements
# (one proved, one failing), each with one and with several workers; and the
# scan's cells proved by several workers at once (stand-in prover).
# Usage: scripts/ci-tsan.sh [build-folder]   (default: build-tsan)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-tsan"}
jobs=$("$root/scripts/build-jobs")

# The project adds -frounding-math -ffp-contract=off to every build type.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DPENDULUM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target parallel_bisection_tests parallel_statement_tests scan_tests

# libtbb is not instrumented: the hand-over of a task from the thread that
# spawns it to the thread that runs it happens inside the library, out of
# the sanitizer's sight. The suppressions name only frames inside oneTBB.
# history_size=7 (the largest) keeps the stack of the earlier access of a
# report restorable: a suppression can only match a stack it sees, and with
# the default history a report on two slow cores came with "[failed to
# restore the stack]" for the task's construction and was not suppressed.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 history_size=7 suppressions=$root/scripts/tsan.supp"
"$build/tests/proof/parallel_bisection_tests"
"$build/tests/proof/parallel_statement_tests" --gtest_filter='*Cond11:*Cond12Failing'
"$build/tests/scan/scan_tests" --gtest_filter='ScanProgram.ResultsDoNotDependOnTheWorkers:ScanProgram.AFullDisk*'
