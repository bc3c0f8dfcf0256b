#!/bin/sh
# check_format.sh [SOURCE-DIR]: fails, naming each file, when a C or C++
# file of the tree differs from what .clang-format makes of it.
set -u
cd "${1:-$(dirname "$0")/..}"
bad=$(git ls-files '*.c' '*.cpp' '*.h' | xargs -P8 -n25 clang-format --dry-run --Werror 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
[ -z "$bad" ] && exit 0
echo "not formatted (clang-format -i FILE):"
echo "$bad"
exit 1
