#!/bin/sh
# check_floors.sh LIB...: the floors' static libraries, lowest first. Fails,
# naming the symbol and both libraries, when a floor refers to a symbol that
# only a higher floor defines. The linker does not catch such a call: it
# resolves whenever the higher object file was pulled in already.
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
floor=0
for lib in "$@"; do
    floor=$((floor + 1))
    name=$(basename "$lib")
    # -A -P: "archive[member]: symbol type [value size]", one a line.
    nm -A -P -g "$lib" >"$tmp/nm" 2>"$tmp/err" || { cat "$tmp/err"; echo "cannot read $lib"; exit 2; }
    awk -v floor="$floor" -v lib="$name" '{
        sub(/:$/, "", $1); member = $1; sub(/^.*\[/, "", member); sub(/\]$/, "", member)
        if ($3 == "U") print floor "\t" lib " (" member ")\t" $2 >> "'"$tmp"'/uses"
        else if ($3 != "w" && $3 != "v") print floor "\t" lib " (" member ")\t" $2 >> "'"$tmp"'/defs"
    }' "$tmp/nm"
done
touch "$tmp/uses" "$tmp/defs"
# A symbol resolves in the lowest floor that defines it.
awk -F '\t' -v OFS='\t' 'NR == FNR { if (!($3 in low) || $1 < low[$3]) { low[$3] = $1; where[$3] = $2 } next }
     ($3 in low) && low[$3] > $1 { print $3, $2, where[$3] }' \
    "$tmp/defs" "$tmp/uses" | sort -u >"$tmp/up"
[ -s "$tmp/up" ] || exit 0
echo "calls upwards (a floor may call only the floors below it):"
tab=$(printf '\t')
while IFS=$tab read -r sym from to; do
    echo "  $from uses $(echo "$sym" | c++filt), defined in the higher $to"
done <"$tmp/up"
exit 1
