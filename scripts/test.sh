#!/bin/sh
# Installs what is needed, builds everything and runs every test, the fuzz
# target beside them; then does it all again with the sanitizers
# (scripts/test_sanitized.sh). Each phase prints how long it took; the run
# ends with the tests that needed a second try (scripts/suite.sh).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${POCKLETS_JOBS:-$(nproc)}
export POCKLETS_JOBS="$jobs"
. "$root/scripts/timed.sh"
all=$(date +%s)
asan=${POCKLETS_SANITIZED_BUILD:-build-asan}
rm -f build/second_tries.txt "$asan/second_tries.txt"
timed deps sh scripts/deps.sh
# A compiler cache is used when there is one; none is needed.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi
# gold links the test programs in less than half the time of the default.
timed configure cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold
timed build cmake --build build -j"$jobs"
# A bounded run of the level-group fuzz target, beside the suite: it keeps
# one core busy, and the whole-program tests leave cores idle. Its output
# is shown once the suite is done; any finding fails.
fuzzlog=build/fuzz_phase.txt
timed fuzz sh tests/fuzz/run.sh >"$fuzzlog" 2>&1 &
fuzz=$!
status=0
timed suite sh scripts/suite.sh build -j"$jobs" || status=1
wait $fuzz || status=1
cat "$fuzzlog"
if [ $status -eq 0 ]; then
  timed sanitized sh scripts/test_sanitized.sh || status=1
fi
echo "== all: $(($(date +%s) - all)) s"
tries=$(cat build/second_tries.txt "$asan/second_tries.txt" 2>/dev/null || true)
if [ -n "$tries" ]; then
  echo "== needed a second try:"
  echo "$tries"
else
  echo "== needed a second try: none"
fi
exit $status
