#!/usr/bin/env bash
# Builds the project and runs the whole test suite: with warnings as errors (valgrind runs and
# the benchmarks' own checks included); once more under AddressSanitizer and UndefinedBehaviorSanitizer; then a bounded
# fuzz run of the object-file reader in a clang build (KATALOG_FUZZ_SEKUNDY, default 60),
# skipped with a message when clang or its runtimes are missing.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

cmake -S . -B build/test -DKATALOG_WERROR=ON -DKATALOG_BENCH=ON
cmake --build build/test --parallel "$jobs"
ctest --test-dir build/test --output-on-failure --parallel "$jobs"

cmake -S . -B build/sanitize -DKATALOG_WERROR=ON -DKATALOG_SANITIZE=ON
cmake --build build/sanitize --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs"

# The fuzz run needs clang with its runtimes (libFuzzer and the sanitizers, libclang-rt-*-dev);
# whether they are there shows in the link of a fuzz target that does nothing.
fuzzer_links() {
  local probe status=0
  probe=$(mktemp -d)
  cat > "$probe/cel.cpp" <<'CEL'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
CEL
  clang++ -fsanitize=fuzzer,address,undefined "$probe/cel.cpp" -o "$probe/cel" \
    > "$probe/log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || tail -n 3 "$probe/log" >&2
  rm -rf "$probe"
  return "$status"
}

if ! command -v clang++ > /dev/null; then
  echo "clang++ not found: the fuzz run is skipped" >&2
elif ! fuzzer_links; then
  echo "clang++ cannot link a libFuzzer target (are clang's runtimes, libclang-rt-*-dev," \
    "installed?): the fuzz run is skipped" >&2
else
  CXX=clang++ cmake -S . -B build/fuzz -DKATALOG_WERROR=ON -DKATALOG_FUZZ=ON \
    -DKATALOG_FUZZ_SEKUNDY="${KATALOG_FUZZ_SEKUNDY:-60}"
  cmake --build build/fuzz --parallel "$jobs" --target czytnik_fuzz
  ctest --test-dir build/fuzz --output-on-failure -L fuzz
fi
