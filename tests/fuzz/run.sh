#!/bin/sh
# Builds the level-group fuzz target with clang, writes its seed corpus and
# runs it for a bounded number of inputs. Fails on any crash, leak or
# sanitizer report.
set -eu
cd "$(dirname "$0")/../.."
out=build-fuzz
runs=${POCKLETS_FUZZ_RUNS:-20000}
cmake -S tests/fuzz -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$out" -j"$(nproc)"
rm -rf "$out/corpus" "$out/seeds"
mkdir -p "$out/corpus" "$out/seeds"
"$out/lvg_seeds" "$out/seeds"
# The fuzzer's progress goes to a log; only a finding is shown.
if ! "$out/lvg_fuzz" -seed="${POCKLETS_FUZZ_SEED:-1}" -runs="$runs" -max_len=8192 -timeout=60 -rss_limit_mb=2048 \
  -artifact_prefix="$out/" "$out/corpus" "$out/seeds" > "$out/fuzz.log" 2>&1; then
  tail -n 60 "$out/fuzz.log"
  echo "lvg fuzz run failed"
  exit 1
fi
echo "lvg fuzz run: $runs inputs, no findings"
