#!/bin/sh
# check_rules.sh [SOURCE-DIR] [--only RULE | --skip RULE]...: fails, naming
# the rule, the file and the line, where the sources do what HACKING.md's
# "Use this, not that" says not to. Each rule is a pattern, the folders it
# reads and the files that hold what the rule points to (and so may do it).
# It reads the sources alone.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
[ $# -gt 0 ] && shift
only="" skip=""
while [ $# -gt 1 ]; do
    case $1 in
        --only) only="$only $2" ;;
        --skip) skip="$skip $2" ;;
        *) echo "unknown option $1"; exit 2 ;;
    esac
    shift 2
done
[ $# -eq 0 ] || { echo "unknown option $1"; exit 2; }
floors=$(sed -n 's/^set(POCKLETS_MODULES \([a-z ]*\))$/\1/p' CMakeLists.txt 2>/dev/null)
[ -n "$floors" ] || { echo "no floor order (set(POCKLETS_MODULES ...)) in $(pwd)/CMakeLists.txt"; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
found=0

# rule NAME TEXT FOLDERS EXCLUDED PATTERN: every line of the C and C++ files
# under FOLDERS (the floors, "tests", ...) that matches the extended regular
# expression PATTERN, outside the EXCLUDED files (paths, space-separated).
rule() {
    name=$1 text=$2 folders=$3 excluded=$4 pattern=$5
    case " $skip " in *" $name "*) return 0 ;; esac
    [ -z "$only" ] || case " $only " in *" $name "*) ;; *) return 0 ;; esac
    dirs=""
    for d in $folders; do [ -d "$d" ] && dirs="$dirs $d"; done
    [ -n "$dirs" ] || return 0
    # shellcheck disable=SC2086
    find $dirs -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) | sort >"$tmp/files"
    # The check's own test holds every case it plants.
    for x in $excluded tests/scripts/rule_checks_test.cpp; do grep -vxF "$x" "$tmp/files" >"$tmp/kept"; mv "$tmp/kept" "$tmp/files"; done
    [ -s "$tmp/files" ] || return 0
    # Whole-line comments say what the code does not; they are not read.
    tr '\n' '\0' <"$tmp/files" | xargs -0 grep -nE -e "$pattern" /dev/null |
        grep -vE '^[^:]*:[0-9]+:[[:space:]]*(//|\*|/\*)' >"$tmp/hits"
    [ -s "$tmp/hits" ] || return 0
    echo "$name: $text"
    sed 's/^/  /' "$tmp/hits"
    found=1
}

code="$floors assets bench tests"
# A kind or code range constant, as a whole word.
range='\b(TILE|OBSTACLE)_[A-Z0-9_]*(FIRST|LAST)\b'

rule owned-strings "xoStrDup, xoStrReplace and xoStrFree (xo/xoutil.h), not strdup and free by hand" \
    "$code" "xo/xoutil.cpp tests/support/failing_malloc.h" \
    '\bstrn?dup *\(|\bfree *\( *\*|\bfree *\([^)]*(->|\.)(name|password|author|text|finishedMessage) *\)'

rule safe-writes "xoWriteSafely or xoCopySafely (xo/xofile_safe.h), not a file opened for writing" \
    "$floors" "xo/xofile_safe.cpp level/lvg.cpp" \
    '\bfopen *\([^;]*, *"[wa]|\bpack_fopen *\([^;]*F_WRITE|\bofstream\b|O_CREAT[^;]*O_TRUNC|O_TRUNC[^;]*O_CREAT'

rule packed-positions "squarePackPosition and squareUnpackPosition, not a square's place packed by hand" \
    "$floors tests" "game/play_rules.h" \
    '\+ *\(?[A-Za-z0-9_.>-]*[rR]ow[A-Za-z0-9_]*\)? *\* *(65536|0x10000)\b|\b[rR]ow[A-Za-z0-9_]*\)? *\* *(65536|0x10000) *\+|[rR]ow[A-Za-z0-9_]*\)? *<< *16\b'

rule family-ranges "tileFamilyOf, tileFamilyKind, obstacleFamilyOf, obstacleFamilyCode and obstacleIndex, not ranges or arithmetic on TILE_/OBSTACLE_ FIRST and LAST" \
    "$code" "level/tilekind.h level/tilekind.cpp level/obstacle.h level/obstacle.cpp tests/level/tilekind_test.cpp tests/level/obstacle_test.cpp" \
    "(<=?|>=?|-|\\+) *$range|$range *(<|>|-|\\+)|(EXPECT|ASSERT)_(LT|LE|GT|GE) *\\(.*$range|$range *, *$range|for *\\([^;]*= *$range *;"

# A kind or code held in a variable of that name, against a number of its own.
named='\b(kind|[a-z]+Kind|obstacle|code)\b'
rule kind-numbers "tileFamilyOf, tileKindIndex, obstacleFamilyOf and obstacleIndex, not tile kinds or obstacle codes by number" \
    "$code" "level/tilekind.cpp level/obstacle.cpp level/lvg_convert.cpp" \
    "$named *(<=?|>=?|-) *[0-9]{2,}\\b|\\b[0-9]{2,} *(<=?|>=?) *$named"

rule draw-dispatch "the behaviour a square installs (click, enter, hover), not a comparison of its draw function" \
    "$floors tests" "" \
    '(->|\.)draw *[!=]=|[!=]= *[A-Za-z0-9_]+(->|\.)draw\b|[!=]= *squareDraw[A-Za-z0-9]*\b|\bsquareDraw[A-Za-z0-9]* *[!=]='

rule constant-names "UPPER_CASE constants, not k-prefixed names" \
    "$code" "" \
    '(^|[^:A-Za-z0-9_])k[A-Z][a-z][A-Za-z0-9]*\b'

# The flip is the second half of the switch-or-flip; nothing else flips.
rule switch-or-flip "csetEditSwitchOrFlip for the editor's switch-or-flip, not the two edits one after the other" \
    "$floors" "cset/cset_edit.cpp cset/cset_cmds.h" \
    '\bcsetEditFlipObstacle *\('

rule sound-slots "the slot names of shell/sound_slots.h, not bare numbers" \
    "$code" "shell/sound_slots.h tests/shell/sound_test.cpp" \
    'SoundSlot *[({] *-?[0-9]|\b(soundPlayAt|soundGetSlotValues|soundSetSlotValues) *\( *-?[0-9]|\bspritePlaySound *\([^,]*, *-?[0-9]+ *\)|\bsquarePlaySound *\([^,]*,[^,]*, *-?[0-9]+ *\)'

rule pointer-buttons "the button names of xo/xoinput.h (XO_PD_BUTTON_...), not bare numbers" \
    "$code" "tests/xo/xoinput_test.cpp" \
    '\bxoPDButton(HeldDown|Pressed|Released|HeldUp) *\( *-?[0-9]'

rule test-file-reads "tests/support/file_bytes.h to read a whole file, not a reader of its own" \
    "tests" "tests/support/file_bytes.h tests/tools/levelcheck.cpp" \
    'rdbuf *\( *\)|istreambuf_iterator'

exit $found
