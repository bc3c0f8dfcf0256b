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
timedPrefix="sanitized "
. "$root/scripts/timed.sh"
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi
# -O1: a quicker build than the normal one, whole stacks in the reports;
# -g1: the files and lines of those stacks, without the rest of the debug
# information each test program would carry; gold links them sooner.
timed configure cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOCKLETS_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS="$san" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined -fuse-ld=gold"
timed build cmake --build "$out" -j"$jobs"
# intercept_tls_get_addr=0: the runtime's record of dynamic thread-local
# storage (ALSA's, loaded with Allegro's sound module) takes the 16 bytes
# before a block that starts 16 bytes into a page for an old C library's
# header; it read the allocator's own header there as the block's place,
# and the leak checker's thread then crashed on it at exit ("Tracer caught
# signal 11"). Those blocks are the dynamic linker's allocations, which the
# leak checker scans anyway.
export ASAN_OPTIONS="intercept_tls_get_addr=0:detect_leaks=1:abort_on_error=0:exitcode=23:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=24"
# As in the plain suite, only a failed whole-program test runs once more.
timed suite sh scripts/suite.sh "$out" -j"$jobs" --timeout 600
