#!/usr/bin/env bash
# Builds the project and runs the whole test suite: once with warnings as errors, then once more
# under AddressSanitizer and UndefinedBehaviorSanitizer.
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
