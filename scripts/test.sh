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
timed suite ctest --test-dir build --output-on-failure -j"$(nproc)"
timed sanitized sh scripts/test_sanitized.sh
echo "== all: $(($(date +%s) - all)) s"
