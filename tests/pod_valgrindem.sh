#!/usr/bin/env bash
# Runs both programs under valgrind as a user runs them (the builder, the reloader on the
# builder's file, the reloader without a file) and fails on any invalid access and on any memory
# definitely or indirectly lost.
set -euo pipefail
builder=$1
reloader=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
vg=(valgrind --quiet --error-exitcode=99 --leak-check=full
    --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect)

"${vg[@]}" "$builder" < /dev/null > /dev/null
"${vg[@]}" "$reloader" < /dev/null > /dev/null
rm proba1.txt
status=0
"${vg[@]}" "$reloader" < /dev/null > /dev/null 2> bledy.txt || status=$?
if [ "$status" -ne 1 ]; then  # the missing file is reported, with status 1, and nothing else
  cat bledy.txt
  exit 1
fi
echo "both programs ran clean under valgrind"
