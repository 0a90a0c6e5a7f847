#!/usr/bin/env bash
# Builds the benchmarks, runs all of them several whole times on each file system, measures the
# programs' peak memory in each run, and prints the report of bench/report.py: the figures of
# doc/performance.md, as Markdown tables.
#
# Environment (all optional):
#   KATALOG_BENCH_BUILD        build folder (default /tmp/katalog_bench_build)
#   KATALOG_BENCH_DIR          the folders the benchmarks' files go in, separated by ':', each a
#                              file system of its own (default /dev/shm:/tmp, tmpfs and ext4 here)
#   KATALOG_BENCH_RUNS         whole runs on each folder, taken in turn (default 3)
#   KATALOG_BENCH_REPETITIONS  repetitions of each benchmark in a run (default 10)
#   KATALOG_BENCH_MIN_TIME     seconds of each repetition (default 0.1)
#   KATALOG_BENCH_RSS_RUNS     runs of each program for its peak memory, in each run (default 5)
#   KATALOG_BENCH_CPU          the CPU that the benchmarks and programs are pinned to with
#                              taskset (default: not pinned)
#   KATALOG_BENCH_FILTER       Google Benchmark's --benchmark_filter (default: every benchmark)
#   KATALOG_BENCH_KEEP         a folder to keep the raw results in (report.py reads it again)
#   KATALOG_BENCH_PLOT         the SVG drawn (default doc/performance.svg); "none" draws nothing
set -euo pipefail

bench="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$bench")"
build="${KATALOG_BENCH_BUILD:-/tmp/katalog_bench_build}"
folders="${KATALOG_BENCH_DIR:-/dev/shm:/tmp}"
runs="${KATALOG_BENCH_RUNS:-3}"
repetitions="${KATALOG_BENCH_REPETITIONS:-10}"
min_time="${KATALOG_BENCH_MIN_TIME:-0.1}"
rss_runs="${KATALOG_BENCH_RSS_RUNS:-5}"
cpu="${KATALOG_BENCH_CPU:-}"
filter="${KATALOG_BENCH_FILTER:-.}"
plot="${KATALOG_BENCH_PLOT:-$root/doc/performance.svg}"

say() { echo "run.sh: $*" >&2; }

# Boost.Serialization, cereal and matplotlib are installed from Debian's packages when missing
# and this user may; otherwise what needs them is left out.
install() {  # package, what is left out without it
  if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
    say "$1 is missing and this user cannot install it: $2 is left out"
    return
  fi
  say "installing $1"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q "$1" >/dev/null 2>&1 ||
    { apt-get update -q >/dev/null 2>&1 && apt-get install -y -q "$1" >/dev/null 2>&1; } ||
    say "could not install $1: $2 is left out"
}
[ -f /usr/include/boost/archive/text_iarchive.hpp ] &&
  compgen -G '/usr/lib/*/libboost_serialization.so' >/dev/null ||
  install libboost-serialization-dev "the Boost comparison"
[ -f /usr/include/cereal/archives/portable_binary.hpp ] || install libcereal-dev "the cereal comparison"
# Debian's interpreter has Debian's matplotlib (the python3 on PATH may be another one).
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import matplotlib' 2>/dev/null || install python3-matplotlib "the plot"

say "building in $build"
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKATALOG_BENCH=ON -DKATALOG_TESTS=OFF \
  -DKATALOG_WERROR=ON >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
grep 'katalog_bench:' "$build/configure.log" | sed 's/^-- /run.sh: /' >&2 || true
cmake --build "$build" --parallel 4 \
  --target katalog_bench trivial_iostream max_rss catalogue_builder catalogue_reloader \
  >"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }

results="${KATALOG_BENCH_KEEP:-}"
if [ -z "$results" ]; then
  results="$(mktemp -d "${TMPDIR:-/tmp}/katalog_bench_results.XXXXXX")"
  trap 'rm -rf "$results"' EXIT
fi
mkdir -p "$results"
rm -f "$results"/*.json "$results"/*.json.log "$results"/*.rss

pin=()
if [ -n "$cpu" ]; then pin=(taskset -c "$cpu"); fi
# Google Benchmark splits its context at commas.
cpu_model="$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //' | tr -d ,)"

IFS=: read -r -a folder_list <<<"$folders"
for run in $(seq "$runs"); do
  for k in "${!folder_list[@]}"; do
    folder="${folder_list[$k]}"
    fs="$(df --output=fstype "$folder" | tail -1) ($folder)"
    say "run $run of $runs in $folder, $fs: $repetitions repetitions of ${min_time}s each, interleaved"
    context="run=$run,file_system=$fs,cpu_model=$cpu_model,nproc=$(nproc),kernel=$(uname -r)"
    context+=",pinned_to=${cpu:-none},min_time=$min_time"
    out="$results/$run-$k.json"  # the report takes the file systems in this order
    KATALOG_BENCH_DIR="$folder" "${pin[@]}" "$build/bench/katalog_bench" \
      --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
      --benchmark_min_time="$min_time" --benchmark_enable_random_interleaving=true \
      --benchmark_display_aggregates_only=true --benchmark_context="$context" \
      --benchmark_out="$out" --benchmark_out_format=json >"$out.log" 2>&1 ||
      { cat "$out.log" >&2; exit 1; }
  done
  say "run $run of $runs: peak memory, $rss_runs runs of each program, one at a time"
  for _ in $(seq "$rss_runs"); do
    scratch="$(mktemp -d "$results/programs.XXXXXX")"
    for program in bench/trivial_iostream catalogue_builder catalogue_reloader; do
      echo "$(basename "$program") $("${pin[@]}" "$build/bench/max_rss" "$scratch" /dev/null "$build/$program")"
    done >>"$results/$run.rss"
    rm -rf "$scratch"
  done
done

plotting=()
[ "$plot" = none ] || plotting=(--plot "$plot")
"$python" "$bench/report.py" "${plotting[@]}" "$results"
