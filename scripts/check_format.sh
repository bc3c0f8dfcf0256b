#!/bin/sh
# check_format.sh [SOURCE-DIR]: fails, naming each file, when a C or C++
# file of the tree differs from what .clang-format makes of it. In a git
# checkout the files are those tracked and those not added yet that git does
# not ignore; in any other folder, every one outside the build folders.
# Fails as well when it finds no file to check or cannot run clang-format.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
command -v clang-format >/dev/null || { echo "clang-format not found"; exit 2; }
[ -f .clang-format ] || { echo "no .clang-format in $(pwd)"; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files -z --cached --others --exclude-standard -- '*.c' '*.cpp' '*.h' >"$tmp/all" ||
        { echo "git ls-files failed in $(pwd)"; exit 2; }
else
    # The build folders are what .gitignore leaves out.
    find . -path './build*' -prune -o -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print0 >"$tmp/all"
fi
# A tracked file deleted from the folder is not checked.
tr '\0' '\n' <"$tmp/all" | while IFS= read -r f; do [ -f "$f" ] && printf '%s\0' "$f"; done >"$tmp/files"
[ -s "$tmp/files" ] || { echo "no C or C++ files found in $(pwd)"; exit 2; }
xargs -0 -P8 -n25 clang-format --dry-run --Werror <"$tmp/files" >"$tmp/out" 2>&1
status=$?
# 123: some file is not formatted; anything else but 0: clang-format failed.
if [ $status -ne 0 ] && [ $status -ne 123 ]; then
    cat "$tmp/out"
    echo "clang-format failed ($status)"
    exit 2
fi
bad=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' "$tmp/out" | sort -u)
if [ $status -eq 123 ] && [ -z "$bad" ]; then
    cat "$tmp/out"
    echo "clang-format failed"
    exit 2
fi
[ -z "$bad" ] && exit 0
echo "not formatted (clang-format -i FILE):"
echo "$bad"
exit 1
