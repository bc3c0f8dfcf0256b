#!/bin/sh
# Installs what is needed, builds the game folder and starts the game.
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the game folder: the tests and benchmarks are built by scripts/test.sh.
cmake --build build -j"$(nproc)" --target pk_game_folder
cd build/game && exec ./pocklets "$@"
