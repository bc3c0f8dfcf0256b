#!/bin/sh
# suite.sh BUILD [CTEST-ARG...]: runs every test of the build folder once.
# The whole-program tests (label "program") run four X servers at a time (a
# test that runs four programs at once counts as two, by its PROCESSORS);
# beside them, at a lower priority, every other test, which keeps busy the
# cores that the servers' waiting leaves idle. A failure of the others fails
# the suite. A failed whole-program test runs once more and passes on its
# second try; the names of the tests that needed it are kept in
# BUILD/second_tries.txt. A skipped test fails the suite: it checks
# nothing, and every tool the tests use is installed first.
set -u
build=$1
shift
servers=4
tries="$build/second_tries.txt"
: >"$tries"
results=$(cd "$build" && pwd)/Testing/Temporary
mkdir -p "$results"
rm -f "$results/plain.xml" "$results/program.xml"
# noneSkipped FILE: true when the JUnit results in FILE skipped no test.
noneSkipped() {
  names=$(grep -B1 '<skipped' "$1" 2>/dev/null | sed -n 's/.*<testcase name="\([^"]*\)".*/\1/p')
  [ -z "$names" ] && return 0
  echo "== skipped, so they checked nothing (is a tool missing?):"
  echo "$names"
  return 1
}
# unrunNumbers FILE: the numbers of the whole-program tests that the JUnit
# results in FILE do not show as run and passed, comma-separated.
unrunNumbers() {
  sed -n 's/.*<testcase name="\([^"]*\)".*status="\([a-z]*\)".*/\2 \1/p' "$1" | grep -v '^run ' |
    sed 's/^[a-z]* //; s/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g; s/&amp;/\&/g' >"$results/unrun.txt"
  ctest --test-dir "$build" -N -L '^program$' | sed -n 's/^ *Test *#\([0-9]*\): /\1: /p' |
    awk -v list="$results/unrun.txt" 'BEGIN { while ((getline l < list) > 0) want[l] = 1 }
      { n = $0; sub(/:.*/, "", n); t = $0; sub(/^[0-9]*: /, "", t); if (t in want) { printf "%s%s", sep, n; sep = "," } }'
}
# The tests' lists are made once, before the two runs below share the folder.
ctest --test-dir "$build" -N >/dev/null || exit 1
programLog="$build/program_tests.txt"
ctest --test-dir "$build" --output-on-failure -L '^program$' --output-junit "$results/program.xml" "$@" -j"$servers" \
  >"$programLog" 2>&1 &
program=$!
nice -n 10 ctest --test-dir "$build" --output-on-failure -LE '^program$' --output-junit "$results/plain.xml" "$@"
plainStatus=$?
wait $program
programStatus=$?
cat "$programLog"
noneSkipped "$results/plain.xml" || exit 1
noneSkipped "$results/program.xml" || exit 1
[ $plainStatus -eq 0 ] || exit 1
[ $programStatus -eq 0 ] && exit 0
again=$(unrunNumbers "$results/program.xml")
[ -n "$again" ] || exit 1
cp "$results/unrun.txt" "$tries"
echo "== whole-program tests run again:"
cat "$tries"
ctest --test-dir "$build" --output-on-failure -I "0,0,0,$again" "$@" -j"$servers"
