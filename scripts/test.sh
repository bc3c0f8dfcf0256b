#!/bin/sh
# Installs what is needed and builds everything twice, plainly in build and
# with the sanitizers (scripts/sanitized.sh); then runs both suites side by
# side, the fuzz target beside them. Each phase prints how long it took; the
# run ends with the tests that needed a second try (scripts/suite.sh).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${POCKLETS_JOBS:-$(nproc)}
export POCKLETS_JOBS="$jobs"
. "$root/scripts/timed.sh"
. "$root/scripts/sanitized.sh"
all=$(date +%s)
rm -f build/second_tries.txt "$sanitizedBuild/second_tries.txt"
timed deps sh scripts/deps.sh
# A compiler cache is used when there is one; none is needed.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi
# gold links the test programs in less than half the time of the default.
timed configure cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold
sanitizedConfigure

# One build after the other: each keeps every core busy, and two at once
# took longer than both in turn.
status=0
timed build cmake --build build -j"$jobs" || exit 1
sanitizedCompile || exit 1

# The tests of both builds but the whole-program ones, both at once: they
# keep every core busy. Then the whole-program tests of both at once, which
# spend most of their time waiting for a window; anything else that keeps the
# cores busy beside them slows them down more than it gains, but for a
# bounded run of the level-group fuzz target at a lower priority (any
# finding fails). Not the lowest: beside a busy loop on every core, the
# lowest starves it for over an hour (nice 5: about 4 minutes). The
# sanitized suite's output follows the plain one's.
sanitizedLog=build/sanitized_suite.txt
sanitizedSuite --others >"$sanitizedLog" 2>&1 &
sanitized=$!
timed others sh scripts/suite.sh build --others -j"$jobs" || status=1
wait $sanitized || status=1
cat "$sanitizedLog"
fuzzLog=build/fuzz_phase.txt
nice -n 5 sh -c '. scripts/timed.sh; timed fuzz sh tests/fuzz/run.sh' >"$fuzzLog" 2>&1 &
fuzz=$!
sanitizedSuite --program >"$sanitizedLog" 2>&1 &
sanitized=$!
timed program sh scripts/suite.sh build --program -j"$jobs" || status=1
wait $sanitized || status=1
wait $fuzz || status=1
cat "$sanitizedLog"
cat "$fuzzLog"
echo "== all: $(($(date +%s) - all)) s"
tries=$(cat build/second_tries.txt "$sanitizedBuild/second_tries.txt" 2>/dev/null || true)
if [ -n "$tries" ]; then
  echo "== needed a second try:"
  echo "$tries"
else
  echo "== needed a second try: none"
fi
exit $status
