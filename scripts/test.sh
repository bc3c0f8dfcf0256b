#!/bin/sh
# Installs what is needed, builds everything and runs every test.
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
# A bounded run of the level-group fuzz target; any finding fails.
sh tests/fuzz/run.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
