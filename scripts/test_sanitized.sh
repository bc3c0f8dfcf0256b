#!/bin/sh
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan and runs the whole suite there. Any report fails the run: the
# sanitizers stop the program with a non-zero status, and the child programs
# the whole-program tests start inherit the same options.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
out=${POCKLETS_SANITIZED_BUILD:-build-asan}
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOCKLETS_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=23:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=24"
cmake --build "$out" -j"${POCKLETS_JOBS:-$(nproc)}"
cd "$out"
ctest --output-on-failure -j"${POCKLETS_JOBS:-$(nproc)}" --timeout 600
