#!/usr/bin/env bash
# Builds the project and runs the whole test suite: with warnings as errors (valgrind runs
# included); once more under AddressSanitizer and UndefinedBehaviorSanitizer; then a bounded
# fuzz run of the object-file reader in a clang build (KATALOG_FUZZ_SEKUNDY, default 60).
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

cmake -S . -B build/test -DKATALOG_WERROR=ON
cmake --build build/test --parallel "$jobs"
ctest --test-dir build/test --output-on-failure --parallel "$jobs"

cmake -S . -B build/sanitize -DKATALOG_WERROR=ON -DKATALOG_SANITIZE=ON
cmake --build build/sanitize --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs"

if command -v clang++ > /dev/null; then
  CXX=clang++ cmake -S . -B build/fuzz -DKATALOG_WERROR=ON -DKATALOG_FUZZ=ON \
    -DKATALOG_FUZZ_SEKUNDY="${KATALOG_FUZZ_SEKUNDY:-60}"
  cmake --build build/fuzz --parallel "$jobs" --target czytnik_fuzz
  ctest --test-dir build/fuzz --output-on-failure -L fuzz
else
  echo "clang++ not found: the fuzz run is skipped" >&2
fi
