#!/bin/sh
# Installs what is needed, builds everything and runs every test; then does
# it all again with the sanitizers (scripts/test_sanitized.sh). Each phase
# prints how long it took.
set -eu
cd "$(dirname "$0")/.."
timed() {
  name=$1
  shift
  start=$(date +%s)
  "$@"
  echo "== $name: $(($(date +%s) - start)) s"
}
all=$(date +%s)
timed deps sh scripts/deps.sh
timed configure cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
timed build cmake --build build -j"$(nproc)"
# A bounded run of the level-group fuzz target; any finding fails.
timed fuzz sh tests/fuzz/run.sh
# A failed test runs once more: the whole-program tests share a loaded machine
# with everything else, and a test that fails twice fails the run. Any test
# that needed its second run shows in the log with its first output.
timed suite ctest --test-dir build --output-on-failure -j"$(nproc)" --repeat until-pass:2
timed sanitized sh scripts/test_sanitized.sh
echo "== all: $(($(date +%s) - all)) s"
