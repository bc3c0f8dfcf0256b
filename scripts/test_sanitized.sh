#!/bin/sh
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan and runs the whole suite there (scripts/sanitized.sh).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${POCKLETS_JOBS:-$(nproc)}
. "$root/scripts/timed.sh"
. "$root/scripts/sanitized.sh"
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi
sanitizedConfigure
sanitizedCompile
sanitizedSuite
