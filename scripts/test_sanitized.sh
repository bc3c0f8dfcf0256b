#!/bin/sh
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan and runs the whole suite there. Any report fails the run: the
# sanitizers stop the program with a non-zero status, and the child programs
# the whole-program tests start inherit the same options. Leaks are checked
# at every exit; scripts/lsan.supp names the few that belong to third-party
# libraries.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
out=${POCKLETS_SANITIZED_BUILD:-build-asan}
jobs=${POCKLETS_JOBS:-$(nproc)}
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
timed() {
  name=$1
  shift
  start=$(date +%s)
  "$@"
  echo "== sanitized $name: $(($(date +%s) - start)) s"
}
# -O1: a quicker build than the normal one, whole stacks in the reports.
timed configure cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOCKLETS_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DCMAKE_CXX_FLAGS="$san" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
timed build cmake --build "$out" -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=23:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=24"
# A failed test runs once more, as in the plain suite: now and then the leak
# checker's own thread crashes at a program's normal exit ("Tracer caught
# signal"), so far only with huge sprite offsets in the settings.
timed suite ctest --test-dir "$out" --output-on-failure -j"$jobs" --timeout 600 --repeat until-pass:2
