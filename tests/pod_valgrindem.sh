#!/usr/bin/env bash
# Runs the programs under valgrind as a user runs them, on the paths that succeed and on those
# that fail (a missing and a truncated proba1.txt, a save refused for its target, a save cut by a
# file size limit with SIGXFSZ at its default), and fails on any invalid access and on any
# memory still allocated at the end, reachable or not.
set -euo pipefail
builder=$1
reloader=$2
checker=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
vg=(valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=all
    --errors-for-leak-kinds=all --vgdb=no)

# run NAME EXPECTED_STATUS PROGRAM: runs PROGRAM under valgrind with no keys; its status must be
# EXPECTED_STATUS (99 is valgrind's own), and standard error is shown when it is not.
run() {
  local name=$1 expected=$2 program=$3 status=0
  # Standard error through a pipe, so that a file size limit does not cut valgrind's report.
  "${vg[@]}" "$program" < /dev/null > /dev/null 2> >(cat > bledy.txt) || status=$?
  wait
  if [ "$status" -ne "$expected" ]; then
    echo "$name: exit status $status, expected $expected" >&2
    cat bledy.txt >&2
    exit 1
  fi
  rm -f bledy.txt
}

trap - XFSZ  # a size limit strikes as it would in a shell that leaves the signal alone
# The programs take the character set of the user's locale, whose data the C library then
# loads: a UTF-8 one, as most users have (when the system lacks it, the "C" locale stays).
export LC_ALL=C.UTF-8

run "builder" 0 "$builder"
run "reloader" 0 "$reloader"
cp proba1.txt pelny.txt

rm proba1.txt
run "reloader without proba1.txt" 1 "$reloader"

head -c 700 pelny.txt > proba1.txt
run "reloader with a truncated proba1.txt" 1 "$reloader"  # its titles lost their texts
run "checker with a truncated proba1.txt" 1 "$checker"
cp pelny.txt proba1.txt
run "checker with a sound proba1.txt" 0 "$checker"
rm proba1.txt
run "checker without proba1.txt" 2 "$checker"

rm -f proba1.txt && mkdir proba1.txt
run "builder whose target is a folder" 1 "$builder"
rmdir proba1.txt

cp pelny.txt proba1.txt && rm -f proba2.txt && mkdir proba2.txt
run "reloader whose target is a folder" 1 "$reloader"
rmdir proba2.txt

( ulimit -f 1; run "builder under a file size limit" 1 "$builder" )
( ulimit -f 1; run "reloader under a file size limit" 1 "$reloader" )

echo "the programs ran clean under valgrind, on the paths that succeed and on those that fail"
