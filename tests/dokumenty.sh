#!/usr/bin/env bash
# Holds the examples that a user copies from the documents to the files they stand for: the
# benchmark group that doc/performance.md shows is bench/sprawdz_bench.cpp byte for byte (built
# with the benchmarks), and its CMake line is the one bench/CMakeLists.txt has. The example of
# doc/adding-a-class.md is held by konsument.sh, which also builds and runs it.
set -euo pipefail
korzen=$(cd "$(dirname "$0")/.." && pwd)
dokument=$korzen/doc/performance.md

# The lines of the first C++ block after "## Adding a benchmark".
przyklad=$(awk '/^## Adding a benchmark/ { s = 1 } s && $0 == "```cpp" { w = 1; next } w && $0 == "```" { exit } w' "$dokument")
if ! diff -u "$korzen/bench/sprawdz_bench.cpp" <(printf '%s\n' "$przyklad") >&2; then
  echo "dokumenty.sh: doc/performance.md does not show bench/sprawdz_bench.cpp as it is" >&2
  exit 1
fi
linia=$(awk '/^## Adding a benchmark/ { s = 1 } s && /^    katalog_bench_grupa\(/ { print substr($0, 5); exit }' "$dokument")
if [ -z "$linia" ] || ! grep -qxF "$linia" "$korzen/bench/CMakeLists.txt"; then
  echo "dokumenty.sh: bench/CMakeLists.txt has no line '$linia', which doc/performance.md shows" >&2
  exit 1
fi
