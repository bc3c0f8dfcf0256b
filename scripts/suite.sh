#!/bin/sh
# suite.sh BUILD [--others | --program] [CTEST-ARG...]: runs the tests of the
# build folder once: every test but the whole-program ones (label
# "program"), then the whole-program tests; --others or --program runs one
# part alone. Any failure of the others fails the suite. The whole-program
# tests run four X servers at a time (a test that runs four programs at once
# counts as two, by its PROCESSORS); a failed one runs once more and passes
# on its second try; the names of the tests that needed it are kept in
# BUILD/second_tries.txt. A skipped test fails the suite: it checks
# nothing, and every tool the tests use is installed first.
set -u
build=$1
shift
part=all
case ${1:-} in
  --others) part=others; shift ;;
  --program) part=program; shift ;;
esac
servers=4
tries="$build/second_tries.txt"
results=$(cd "$build" && pwd)/Testing/Temporary
mkdir -p "$results"
# noneSkipped FILE: true when the JUnit results in FILE skipped no test.
noneSkipped() {
  names=$(grep -B1 '<skipped' "$1" 2>/dev/null | sed -n 's/.*<testcase name="\([^"]*\)".*/\1/p')
  [ -z "$names" ] && return 0
  echo "== skipped, so they checked nothing (is a tool missing?):"
  echo "$names"
  return 1
}
if [ $part != program ]; then
  rm -f "$results/plain.xml"
  ctest --test-dir "$build" --output-on-failure -LE '^program$' --output-junit "$results/plain.xml" "$@" || exit 1
  noneSkipped "$results/plain.xml" || exit 1
  [ $part = others ] && exit 0
fi
: >"$tries"
failed="$results/LastTestsFailed.log"
rm -f "$failed" "$results/program.xml"
ctest --test-dir "$build" --output-on-failure -L '^program$' --output-junit "$results/program.xml" "$@" -j"$servers"
status=$?
noneSkipped "$results/program.xml" || exit 1
[ $status -eq 0 ] && exit 0
[ -s "$failed" ] || exit 1
cut -d: -f2- "$failed" >"$tries"
echo "== whole-program tests run again:"
cat "$tries"
ctest --test-dir "$build" --output-on-failure -L '^program$' --rerun-failed "$@" -j"$servers"
