#!/usr/bin/env bash
# Builds and runs the benchmarks, then prints one table of medians, ratios to floors and targets.
# A Release build, each benchmark repeated and interleaved with the others; medians are reported.
#
# Environment (all optional):
#   KATALOG_BENCH_BUILD        build folder (default /tmp/katalog_bench_build)
#   KATALOG_BENCH_DIR          where the scratch folder of the file benchmarks goes (default TMPDIR or /tmp)
#   KATALOG_BENCH_REPETITIONS  repetitions of each benchmark (default 10)
#   KATALOG_BENCH_MIN_TIME     seconds of each repetition (default 0.1)
#   KATALOG_BENCH_RSS_RUNS     runs of each program for its peak memory (default 7)
#   KATALOG_BENCH_CPU          a CPU to pin the benchmarks to with taskset (default: not pinned)
#   KATALOG_BENCH_PLOT         the SVG drawn (default doc/performance.svg); "none" draws nothing
#   KATALOG_BENCH_KEEP         a folder to keep the benchmarks' JSON and the peak-memory runs in
set -euo pipefail

bench="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$bench")"
build="${KATALOG_BENCH_BUILD:-/tmp/katalog_bench_build}"
scratch="${KATALOG_BENCH_DIR:-${TMPDIR:-/tmp}}"
repetitions="${KATALOG_BENCH_REPETITIONS:-10}"
min_time="${KATALOG_BENCH_MIN_TIME:-0.1}"
rss_runs="${KATALOG_BENCH_RSS_RUNS:-7}"
cpu="${KATALOG_BENCH_CPU:-}"
plot="${KATALOG_BENCH_PLOT:-$root/doc/performance.svg}"
keep="${KATALOG_BENCH_KEEP:-}"

say() { echo "run.sh: $*" >&2; }

# Boost.Serialization, cereal and matplotlib are optional: each is installed from Debian's
# packages when missing and this user may, and what needs it is skipped otherwise.
boost_present() { [ -f /usr/include/boost/archive/text_iarchive.hpp ] && compgen -G '/usr/lib/*/libboost_serialization.so' >/dev/null; }
cereal_present() { [ -f /usr/include/cereal/archives/portable_binary.hpp ]; }
matplotlib_present() { [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import matplotlib' 2>/dev/null; }
updated=""
install() {  # package, what is skipped without it
  if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
    say "$1 is missing and this user cannot install it: $2 is skipped"
    return
  fi
  say "installing $1"
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$1" >/dev/null 2>&1; then
    if [ -z "$updated" ]; then
      DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null 2>&1 || true
      updated=1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$1" >/dev/null 2>&1 ||
      say "could not install $1: $2 is skipped"
  fi
}
boost_present || install libboost-serialization-dev "the Boost comparison"
cereal_present || install libcereal-dev "the cereal comparison"
matplotlib_present || install python3-matplotlib "the plot"
# The table needs only the standard library; the plot needs Debian's interpreter, which has
# Debian's matplotlib (the python3 on PATH may be another one).
if [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; else python=python3; fi
command -v "$python" >/dev/null || { say "python3 is needed to print the table"; exit 1; }
say "building in $build"
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKATALOG_BENCH=ON -DKATALOG_TESTS=OFF \
  -DKATALOG_WERROR=ON >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
grep 'katalog_bench:' "$build/configure.log" | sed 's/^-- /run.sh: /' >&2 || true
cmake --build "$build" --parallel "$(nproc)" \
  --target katalog_bench trivial_iostream max_rss catalogue_builder catalogue_reloader >"$build/build.log" 2>&1 ||
  { cat "$build/build.log" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/katalog_bench_run.XXXXXX")"
extra=""
cleanup() { rm -rf "$work"; [ -z "$extra" ] || rm -rf "$extra"; }
trap cleanup EXIT

flags=(--benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time"
       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
       --benchmark_out_format=json)

pin=()
if [ -n "$cpu" ]; then
  if command -v taskset >/dev/null; then pin=(taskset -c "$cpu"); else say "taskset is missing: not pinned"; fi
fi

fs_of() { echo "$(stat -f -c %T "$1") ($(df -T "$1" | awk 'NR==2 {print $2 " on " $1 ", mounted on " $7}'))"; }

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
say "running the benchmarks ($repetitions repetitions of ${min_time}s each, interleaved)"
KATALOG_BENCH_DIR="$scratch" "${pin[@]}" "$build/bench/katalog_bench" "${flags[@]}" \
  --benchmark_out="$work/main.json" >"$work/main.log" 2>&1 || { cat "$work/main.log" >&2; exit 1; }
jsons=(--json "scratch folder in $scratch=$work/main.json")

# The programs normally run in the repository's folder run/ (see README): when that is on another
# file system than the scratch folder, the file benchmarks run once more in a folder there
# (made under bench/, removed at the end).
notes=(--note "machine: $(nproc) cores (nproc); CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'); kernel $(uname -r)"
       --note "benchmarks pinned to CPU: ${cpu:-none}; load average before the run: $load_before"
       --note "scratch folder parent $scratch: $(fs_of "$scratch")"
       --note "programs' folder $root/run (its parent $root): $(fs_of "$root")")
if [ "$(stat -c %d "$scratch")" != "$(stat -c %d "$root")" ]; then
  extra="$(mktemp -d "$bench/.scratch.XXXXXX")"
  say "the programs' folder is on another file system: running the file benchmarks there too"
  KATALOG_BENCH_DIR="$extra" "${pin[@]}" "$build/bench/katalog_bench" "${flags[@]}" --benchmark_filter='^(Save|Load|SaveLoad|Register|Floor|Boost|Cereal)/' \
    --benchmark_out="$work/programs.json" >"$work/programs.log" 2>&1 || { cat "$work/programs.log" >&2; exit 1; }
  jsons+=(--json "programs' file system $root=$work/programs.json")
else
  notes+=(--note "the programs' folder is on the same file system as the scratch folder: measured once")
fi

say "measuring peak memory ($rss_runs runs of each program, one at a time)"
: >"$work/rss.txt"
for _ in $(seq "$rss_runs"); do
  echo "trivial_iostream $("$build/bench/max_rss" "$work" /dev/null "$build/bench/trivial_iostream")" >>"$work/rss.txt"
  folder="$(mktemp -d "$work/programs.XXXXXX")"
  echo "catalogue_builder $("$build/bench/max_rss" "$folder" /dev/null "$build/catalogue_builder")" >>"$work/rss.txt"
  echo "catalogue_reloader $("$build/bench/max_rss" "$folder" /dev/null "$build/catalogue_reloader")" >>"$work/rss.txt"
  rm -rf "$folder"
done

if [ -n "$keep" ]; then
  mkdir -p "$keep" && cp "$work"/*.json "$work/rss.txt" "$keep"/ && say "kept the results in $keep"
fi
plotting=()
[ "$plot" = none ] || plotting=(--plot "$plot")
"$python" "$bench/report.py" "${notes[@]}" "${jsons[@]}" --rss "$work/rss.txt" "${plotting[@]}"
