#!/bin/sh
# check_includes.sh [SOURCE-DIR]: fails, naming the file, the line and the
# header, when a floor includes a header of a higher floor. The floors are
# POCKLETS_MODULES of the top CMakeLists.txt, lowest first (HACKING.md). It
# reads the sources alone, so it needs no build and catches what
# check_floors.sh cannot: an inline function or a constant of a higher floor
# leaves no symbol in the libraries.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
floors=$(sed -n 's/^set(POCKLETS_MODULES \([a-z ]*\))$/\1/p' CMakeLists.txt 2>/dev/null)
[ -n "$floors" ] || { echo "no floor order (set(POCKLETS_MODULES ...)) in $(pwd)/CMakeLists.txt"; exit 2; }
for floor in $floors; do
    [ -d "$floor" ] || { echo "no folder $floor/ in $(pwd)"; exit 2; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# shellcheck disable=SC2086
find $floors -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print0 >"$tmp/files"
[ -s "$tmp/files" ] || { echo "no C or C++ files found in the floors of $(pwd)"; exit 2; }
# The header's first folder, after any ../, is the floor it belongs to.
# shellcheck disable=SC2016
xargs -0 awk -v floors="$floors" '
    BEGIN { n = split(floors, f, " "); for (i = 1; i <= n; i++) rank[f[i]] = i }
    FNR == 1 { floor = FILENAME; sub(/\/.*/, "", floor) }
    /^[ \t]*#[ \t]*include[ \t]*["<]/ {
        header = $0; sub(/^[^"<]*["<]/, "", header); sub(/[">].*$/, "", header)
        top = header; while (sub(/^\.\.\//, "", top)) {}
        if (top !~ /\//) next
        sub(/\/.*/, "", top)
        if ((top in rank) && rank[top] > rank[floor])
            print "  " FILENAME ":" FNR " includes " header ", of the higher floor " top "/"
    }' <"$tmp/files" | sort >"$tmp/up"
[ -s "$tmp/up" ] || exit 0
echo "includes upwards (a floor may include only its own headers and those of the floors below it):"
cat "$tmp/up"
exit 1
