#!/bin/sh
# suite.sh BUILD [CTEST-ARG...]: runs every test of the build folder once.
# Whole-program tests (label "program") share a pool of X server slots. A
# failed whole-program test runs once more and passes on its second try;
# any other failure fails the suite as it is. The names of the tests that
# needed their second try are kept in BUILD/second_tries.txt.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
slots="$root/tests/xserver_slots.json"
tries="$build/second_tries.txt"
: >"$tries"
failed="$build/Testing/Temporary/LastTestsFailed.log"
rm -f "$failed"
ctest --test-dir "$build" --output-on-failure --resource-spec-file "$slots" "$@" && exit 0
[ -s "$failed" ] || exit 1
# The whole-program tests, one name a line.
ctest --test-dir "$build" -N -L '^program$' | sed -n 's/^ *Test *#[0-9]*: //p' >"$build/program_tests.txt"
others=$(cut -d: -f2- "$failed" | grep -vxF -f "$build/program_tests.txt")
if [ -n "$others" ]; then
  echo "== failed, not retried:"
  echo "$others"
  exit 1
fi
cut -d: -f2- "$failed" >"$tries"
echo "== whole-program tests run again:"
cat "$tries"
ctest --test-dir "$build" --output-on-failure --resource-spec-file "$slots" --rerun-failed "$@"
