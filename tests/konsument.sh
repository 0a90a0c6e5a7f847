#!/usr/bin/env bash
# Checks that doc/adding-a-class.md shows the consumer project (tests/konsument) as it is, then
# installs the build into a fresh temporary prefix and configures, builds and runs that project
# against it, as another project would use the framework.
set -euo pipefail
build=$1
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
cmake --install "$build" --prefix "$folder/prefix" > /dev/null
cmake -S "$zrodla" -B "$folder/build" -DCMAKE_PREFIX_PATH="$folder/prefix" > /dev/null
cmake --build "$folder/build" > /dev/null
"$folder/build/klienci" "$folder"
