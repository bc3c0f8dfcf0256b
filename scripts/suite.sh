#!/bin/sh
# suite.sh BUILD [CTEST-ARG...]: runs every test of the build folder once.
# First every test but the whole-program ones (label "program"); any failure
# there fails the suite. Then the whole-program tests, four X servers at a
# time (a test that runs four programs at once counts as two, by its
# PROCESSORS). A failed whole-program test runs once more and passes on its
# second try; the names of the tests that needed it are kept in
# BUILD/second_tries.txt.
set -u
build=$1
shift
servers=4
tries="$build/second_tries.txt"
: >"$tries"
failed="$build/Testing/Temporary/LastTestsFailed.log"
ctest --test-dir "$build" --output-on-failure -LE '^program$' "$@" || exit 1
rm -f "$failed"
ctest --test-dir "$build" --output-on-failure -L '^program$' "$@" -j"$servers" && exit 0
[ -s "$failed" ] || exit 1
cut -d: -f2- "$failed" >"$tries"
echo "== whole-program tests run again:"
cat "$tries"
ctest --test-dir "$build" --output-on-failure -L '^program$' --rerun-failed "$@" -j"$servers"
