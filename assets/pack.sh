#!/bin/sh
# Packs every OUTDIR/*.datlist into DATDIR/<name>.dat with Allegro's dat tool,
# one object per line, in line order, with the line's properties (-s1 keeps
# names and properties but drops the grabber's own info object).
set -eu
out=$1
datdir=$2
mkdir -p "$datdir"
for list in "$out"/*.datlist; do
  [ -e "$list" ] || continue
  name=$(basename "$list" .datlist)
  dat="$datdir/$name.dat"
  tmp="$datdir/$name.tmp.dat"  # dat mishandles names starting with a dot
  rm -f "$tmp"
  while read -r type file props; do
    obj=$(basename "$file" | tr 'a-z.' 'A-Z_')
    dat -n0 -s1 -c0 -a -t "$type" -bpp 8 "$tmp" "$file" >/dev/null
    if [ -n "$props" ]; then
      # shellcheck disable=SC2086
      dat -n0 -s1 -c0 "$tmp" $props "$obj" >/dev/null
    fi
  done < "$list"
  mv -f "$tmp" "$dat"
done
