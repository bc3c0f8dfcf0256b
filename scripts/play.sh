#!/bin/sh
# Installs what is needed, builds the game folder and starts the game.
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd build/game && exec ./pocklets "$@"
