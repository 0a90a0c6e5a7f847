#!/usr/bin/env bash
# Checks that doc/adding-a-class.md shows the consumer project (tests/konsument) as it is, then
# configures, builds and runs that project against the framework as another project would use
# it (installed from the build folder BUILD into a fresh temporary prefix, or, with --prefix,
# as already installed in PREFIX), and checks that it prints what the document says it prints.
#
#   konsument.sh BUILD
#   konsument.sh --prefix PREFIX
set -euo pipefail
testy=$(cd "$(dirname "$0")" && pwd)
zrodla=$testy/konsument
dokument=$testy/../doc/adding-a-class.md

# The first block of each language in the document is that file, byte for byte.
blok() { awk -v jezyk="$1" '$0 == "```" jezyk { w = 1; next } w && $0 == "```" { exit } w' "$dokument"; }
for para in cmake:CMakeLists.txt cpp:klienci.cpp; do
  if ! diff -u "$zrodla/${para#*:}" <(blok "${para%%:*}") >&2; then
    echo "konsument.sh: doc/adding-a-class.md does not show tests/konsument/${para#*:} as it is" >&2
    exit 1
  fi
done

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
if [ "$#" -eq 2 ] && [ "$1" = --prefix ]; then
  prefix=$2
elif [ "$#" -eq 1 ]; then
  prefix=$folder/prefix
  cmake --install "$1" --prefix "$prefix" > /dev/null
else
  echo "usage: konsument.sh BUILD | konsument.sh --prefix PREFIX" >&2
  exit 2
fi
cmake -S "$zrodla" -B "$folder/build" -DCMAKE_PREFIX_PATH="$prefix" > /dev/null
cmake --build "$folder/build" > /dev/null
"$folder/build/klienci" "$folder" > "$folder/wyjscie.txt"
# What the document says it prints: the indented lines after "and its verdict:".
awk '/and its verdict:$/ { w = 1; next } w && /^    / { print substr($0, 5); next } w && NF { exit }' "$dokument" > "$folder/pokazane.txt"
if ! diff -u "$folder/pokazane.txt" "$folder/wyjscie.txt" >&2; then
  echo "konsument.sh: the example prints otherwise than doc/adding-a-class.md shows" >&2
  exit 1
fi
