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
# A header is judged where the compiler finds it: a quoted one beside the
# including file first, then under the top folder (the only include root),
# with ./ and ../ resolved; a header found nowhere, by each place it could be.
# shellcheck disable=SC2016
xargs -0 awk -v floors="$floors" '
    function resolved(path,    n, part, i, out, depth, stack) {
        n = split(path, part, "/"); depth = 0
        for (i = 1; i <= n; i++) {
            if (part[i] == "" || part[i] == ".") continue
            if (part[i] == "..") { if (depth == 0) return ""; depth--; continue }
            stack[++depth] = part[i]
        }
        out = ""
        for (i = 1; i <= depth; i++) out = out (i > 1 ? "/" : "") stack[i]
        return out
    }
    function exists(path,    line, r) {
        r = (getline line < path); close(path)
        return r >= 0
    }
    function floorOf(path,    top) {
        if (path !~ /\//) return ""
        top = path; sub(/\/.*/, "", top)
        return (top in rank) ? top : ""
    }
    function higher(path,    top) {
        top = floorOf(path)
        return top != "" && rank[top] > rank[floor] ? top : ""
    }
    BEGIN { n = split(floors, f, " "); for (i = 1; i <= n; i++) rank[f[i]] = i }
    FNR == 1 { floor = FILENAME; sub(/\/.*/, "", floor); dir = FILENAME; sub(/\/[^\/]*$/, "", dir) }
    /^[ \t]*#[ \t]*include[ \t]*["<]/ {
        header = $0; sub(/^[^"<]*["<]/, "", header); sub(/[">].*$/, "", header)
        c = 0
        if ($0 ~ /include[ \t]*"/) { p = resolved(dir "/" header); if (p != "") cand[++c] = p }
        p = resolved(header); if (p != "") cand[++c] = p
        up = ""
        for (i = 1; i <= c; i++)
            if (exists(cand[i])) { up = higher(cand[i]); break }
        if (i > c) {
            for (i = 1; i <= c && up == ""; i++) up = higher(cand[i])
            # Outside the tree: by its folders after any ./ and ../, as written.
            if (c == 0) { p = header; while (sub(/^\.\.?\//, "", p)) {} up = higher(p) }
        }
        if (up != "") print "  " FILENAME ":" FNR " includes " header ", of the higher floor " up "/"
    }' <"$tmp/files" | sort >"$tmp/up"
[ -s "$tmp/up" ] || exit 0
echo "includes upwards (a floor may include only its own headers and those of the floors below it):"
cat "$tmp/up"
exit 1
