#!/usr/bin/env bash
# The main job: builds the programs and the framework in build/main (the tests are off, so
# GoogleTest is not needed), then runs catalogue_builder and catalogue_reloader in the folder
# run/. The build is everything `cmake --install build/main --prefix P` installs: the three
# programs, the libraries and the package. It may be started from any folder; the calling
# shell stays where it was.
#
#   ./run_catalogue.sh                     build in build/main, then run both programs
#   ./run_catalogue.sh --build-only FOLDER the same build in FOLDER (a path from the calling
#                                          folder), and nothing run
#
# The build runs $CMAKE_BUILD_PARALLEL_LEVEL jobs at once when it is set, else one per core.
set -euo pipefail

budowa=build/main
uruchomic=1
if [ "$#" -gt 0 ]; then
  if [ "$#" -ne 2 ] || [ "$1" != --build-only ] || [ -z "$2" ]; then
    echo "usage: $0 [--build-only FOLDER]" >&2
    exit 2
  fi
  mkdir -p -- "$2"
  budowa=$(cd -- "$2" && pwd)
  uruchomic=0
fi
cd "$(dirname "$0")"

cmake -S . -B "$budowa" -DKATALOG_TESTS=OFF
cmake --build "$budowa" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
[ "$uruchomic" -eq 1 ] || exit 0

mkdir -p run
cd run
../build/main/catalogue_builder
../build/main/catalogue_reloader
