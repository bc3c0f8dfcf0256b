#!/bin/sh
# pack.sh LIST DATFILE: packs the objects of one .datlist into DATFILE with
# Allegro's dat tool, one object per line, in line order, with the line's
# properties (-s1 keeps names and properties but drops the grabber's own
# info object). Each dat call loads and saves the whole datafile, so there are
# few: one adds every run of lines of one type, one sets a set of properties
# on all the objects whose line has just that set.
set -eu
list=$1
dat=$2
mkdir -p "$(dirname "$dat")"
tmp="${dat%.dat}.tmp.dat" # dat mishandles names starting with a dot
rm -f "$tmp"
tab=$(printf '\t')
work=${list%.datlist} # scratch files beside the list, out of the game folder

# "TYPE<tab>FILE FILE ..." for each run of lines of one type.
awk -v OFS='\t' '$1 != type { if (NR > 1) print type, files; type = $1; files = "" }
    { files = files " " $2 }
    END { if (NR > 0) print type, files }' "$list" >"$work.adds"
while IFS=$tab read -r type files; do
    # shellcheck disable=SC2086
    dat -n0 -s1 -c0 -a -t "$type" -bpp 8 "$tmp" $files >/dev/null
done <"$work.adds"

# "PROPS<tab>NAME NAME ..." for each set of properties, in order of first use;
# dat names an object after its file, upper case, '.' as '_'.
awk -v OFS='\t' 'NF > 2 {
        name = $2; sub(/.*\//, "", name); name = toupper(name); gsub(/\./, "_", name)
        props = $3; for (i = 4; i <= NF; i++) props = props " " $i
        if (!(props in names)) order[++n] = props
        names[props] = names[props] " " name
    }
    END { for (i = 1; i <= n; i++) print order[i], names[order[i]] }' "$list" >"$work.props"
while IFS=$tab read -r props names; do
    # shellcheck disable=SC2086
    dat -n0 -s1 -c0 "$tmp" $props $names >/dev/null
done <"$work.props"

rm -f "$work.adds" "$work.props"
mv -f "$tmp" "$dat"
