#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# its own build folder (clang, RelWithDebInfo; the project adds
# -frounding-math -ffp-contract=off to every build type) and runs the whole
# test suite. Any report ends the test that triggers it
# (-fno-sanitize-recover=all). PENDULUM_SANITIZED tells the tests that cannot
# work under the sanitizers (address-space limits, see
# tests/support/sanitized_build.h) to skip.
#
# clang, not gcc: gcc's -fsanitize=null tests the address of an extern
# thread_local with the flags of the add that forms it, and the linker's TLS
# relaxation turns that add into a lea, which sets no flags, so the check
# fires on a stale flag (flow/taylor_tape.h, `recording_ = this`); a gcc run
# needs CXX=g++ and -fno-sanitize=null in SANITIZE_EXTRA. clang also builds
# this tree in about half the time.
# Usage: scripts/ci-asan.sh [build-folder]   (default: build-asan)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-asan"}
jobs=$("$root/scripts/build-jobs")
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer ${SANITIZE_EXTRA:-}"

CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPENDULUM_BUILD_TESTS=ON -DPENDULUM_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$sanitize -DPENDULUM_SANITIZED=1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "$jobs"

# Leaks count as failures too; a report names its stack with line numbers.
asan="abort_on_error=1 detect_stack_use_after_return=1 strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"
# The MPI scan's ranks run without leak detection: OpenMPI's components,
# loaded with dlopen and unloaded at MPI_Finalize, keep memory that
# LeakSanitizer then reports from "<unknown module>", where no suppression
# can name them. Address and undefined-behaviour checks stay on there too.
ASAN_OPTIONS="detect_leaks=1 $asan" ctest --test-dir "$build" -j "$jobs" --output-on-failure -E '^Mpi'
ASAN_OPTIONS="detect_leaks=0 $asan" ctest --test-dir "$build" -j "$jobs" --output-on-failure -R '^Mpi'

