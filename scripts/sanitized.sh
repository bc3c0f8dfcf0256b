# Sourced by the test scripts: the AddressSanitizer and
# UndefinedBehaviorSanitizer build in $sanitizedBuild (build-asan unless
# POCKLETS_SANITIZED_BUILD says), in three steps. Any report fails a test:
# the sanitizers stop the program with a non-zero status, and the child
# programs the whole-program tests start inherit the same options. Leaks are
# checked at every exit; scripts/lsan.supp names the few that belong to
# third-party libraries. Needs $root and $jobs, and timed (scripts/timed.sh).
sanitizedBuild=${POCKLETS_SANITIZED_BUILD:-build-asan}
sanitizedFlags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

# timed, with "sanitized " before the phase's name.
sanitizedTimed() (
  timedPrefix="sanitized "
  timed "$@"
)

# -O1: a quicker build than the normal one, whole stacks in the reports;
# -g1: the files and lines of those stacks, without the rest of the debug
# information each test program would carry; gold links them sooner.
sanitizedConfigure() {
  sanitizedTimed configure cmake -S "$root" -B "$sanitizedBuild" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPOCKLETS_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS="$sanitizedFlags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined -fuse-ld=gold"
}

sanitizedCompile() {
  sanitizedTimed build cmake --build "$sanitizedBuild" -j"$jobs"
}

# sanitizedSuite [--others | --program]: the suite (scripts/suite.sh) in a
# subshell, so that the options reach its tests alone.
sanitizedSuite() (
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
  sanitizedTimed "suite${1:+ $1}" sh "$root/scripts/suite.sh" "$sanitizedBuild" "$@" -j"$jobs" --timeout 600
)
