#!/usr/bin/env bash
# Installs the build into a fresh temporary prefix, then configures, builds and runs the
# consumer project (tests/konsument) against it, as another project would use the framework.
set -euo pipefail
build=$1
zrodla=$(cd "$(dirname "$0")/konsument" && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

cmake --install "$build" --prefix "$folder/prefix" > /dev/null
cmake -S "$zrodla" -B "$folder/build" -DCMAKE_PREFIX_PATH="$folder/prefix" > /dev/null
cmake --build "$folder/build" > /dev/null
"$folder/build/klienci" "$folder"
