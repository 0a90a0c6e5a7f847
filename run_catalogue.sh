#!/usr/bin/env bash
# The main job: builds the two programs alone in build/main (the tests are off, so GoogleTest
# is not needed), then runs catalogue_builder and catalogue_reloader in the folder run/. It may
# be started from any folder; the calling shell stays where it was.
set -euo pipefail
cd "$(dirname "$0")"

cmake -S . -B build/main -DKATALOG_TESTS=OFF
cmake --build build/main --parallel "$(nproc)" --target catalogue_builder catalogue_reloader

mkdir -p run
cd run
../build/main/catalogue_builder
../build/main/catalogue_reloader
