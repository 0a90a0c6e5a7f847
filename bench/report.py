"""Prints the figures of doc/performance.md, as Markdown tables, from what bench/run.sh keeps.

Usage: report.py [--plot FILE.svg] RESULTS

RESULTS holds RUN-FOLDER.json, Google Benchmark's output of one whole run on one file system
(every repetition, and the conditions in its context), and RUN.rss, the peak-memory runs of that
run: "program peak_kib exit_status helper_peak_kib" a line. Within a run, a time is the median
of its repetitions and a ratio is one of two such medians; a figure is then the median of the
runs, with the lowest and highest run beside it.
"""

import argparse
import glob
import json
import math
import os
import re
import statistics
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
OTHERS = ("Floor/", "Boost/", "Cereal/")  # Scale operations that need not grow linearly
SLOPE_LIMIT = 1.15
# Ratios within a run with a target: (label, numerator, denominator, limit).
TARGETS = (
    ("load of Table100 / Boost text-archive load", "Load/Table100", "Boost/Load/Table100", 0.5),
    ("load of Table100 / one read() of its file", "Load/Table100", "Floor/OneRead/Table100", 4.5),
    ("load of Table100 / cereal portable-binary load", "Load/Table100", "Cereal/Load/Table100", 0.75),
    ("save of Table100 / its lines through Plik_zastepczy", "Save/Table100", "Floor/LineFlush/Table100", 1.15),
)
MEMORY_LIMIT = 1.10


def read_results(folder):
    """{file system: [{benchmark: [seconds of each repetition]} for each run]}, the context of
    every run, the errors, and the peak-memory runs {program: [[KiB, ...] for each run]}."""
    runs, contexts, errors = {}, [], set()
    for path in sorted(glob.glob(os.path.join(folder, "*.json"))):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        context = data["context"]
        contexts.append(context)
        times = {}
        for b in data["benchmarks"]:
            name = re.sub(r"/(manual_time|real_time)$", "", b["run_name"])
            if b.get("error_occurred"):
                errors.add(f"{name}: {b.get('error_message')}")
            elif b["run_type"] == "iteration":
                times.setdefault(name, []).append(b["real_time"] * UNIT[b["time_unit"]])
        runs.setdefault(context["file_system"], []).append(times)
    memory = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.rss"))):
        peaks = {}
        with open(path, encoding="utf-8") as f:
            for line in f:
                program, peak, status, helper = line.split()
                if status != "0" or int(helper) >= int(peak):
                    errors.add(f"peak memory of {program}: exit {status}, helper {helper} KiB")
                peaks.setdefault(program, []).append(int(peak))
        for program, values in peaks.items():
            memory.setdefault(program, []).append(values)
    return runs, contexts, sorted(errors), memory


def medians(run):
    return {name: statistics.median(values) for name, values in run.items()}


def iqr(values):
    if len(values) < 2:
        return 0.0
    q = statistics.quantiles(values, n=4, method="inclusive")
    return (q[2] - q[0]) / statistics.median(values)


def summary(values, fmt):
    """The median of the runs' values, with the lowest and highest run."""
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    return f"{fmt(statistics.median(values))} ({fmt(min(values))} to {fmt(max(values))})"


def fmt_time(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if abs(seconds) >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds * 1e9:.3g} ns"


def fmt_ratio(value):
    return f"{value:.3f}"


def ratio(m, a, b):
    return m[a] / m[b] if a in m and b in m else None


def scale_ops(meds):
    """{op: {n: seconds}} of every Scale/OP/n benchmark."""
    ops = {}
    for name, t in meds.items():
        match = re.fullmatch(r"Scale/(.+)/(\d+)", name)
        if match:
            ops.setdefault(match[1], {})[int(match[2])] = t
    return ops


def slopes(points):
    """{(a, b): the log-log slope from size a to the next size measured, b}: 1 is linear."""
    sizes = sorted(points)
    return {(a, b): math.log(points[b] / points[a]) / math.log(b / a)
            for a, b in zip(sizes, sizes[1:])}


def table(header, rows):
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print()


def verdict(per_fs, limit):
    """Whether the median of the runs meets the limit on every file system, and in how many
    runs of each it is met."""
    known = [[v for v in values if v is not None] for values in per_fs]
    if not all(known):
        return "not measured"
    met = all(statistics.median(values) <= limit for values in known)
    runs = ", ".join(f"{sum(v <= limit for v in values)}/{len(values)}" for values in known)
    return f"{'yes' if met else 'NO'} (runs: {runs})"


def print_conditions(runs, contexts):
    c = contexts[0]
    loads = [ctx["load_avg"][0] for ctx in contexts]
    print("## Conditions\n")
    print(f"- {c['cpu_model']}, {c['nproc']} cores (nproc), {c['mhz_per_cpu']} MHz as Google "
          f"Benchmark reads it; Linux {c['kernel']}; host {c['host_name']}")
    print(f"- benchmarks and programs pinned to CPU {c['pinned_to']}")
    repetitions = max(len(v) for r in runs.values() for t in r for v in t.values())
    print(f"- {len(contexts) // len(runs)} whole runs on each of {', '.join(runs)}, taken in turn; "
          f"in each, every benchmark repeated {repetitions} times, each repetition at least "
          f"{c['min_time']} s, the repetitions of all benchmarks interleaved at random")
    print(f"- load average over 1 minute at the start of each run: {min(loads):.2f} to "
          f"{max(loads):.2f} (median {statistics.median(loads):.2f})")
    print(f"- {contexts[0]['date'][:10]} to {contexts[-1]['date'][:10]}; Google Benchmark's own "
          f"build: {c['library_build_type']}; the code measured: Release\n")


def print_targets(runs):
    systems = list(runs)
    print("## Targets\n")
    rows = []
    for label, a, b, limit in TARGETS:
        per_fs = [[ratio(medians(r), a, b) for r in runs[fs]] for fs in systems]
        rows.append([f"{label}, at most {limit:g}"] + [summary(v, fmt_ratio) for v in per_fs] +
                    [verdict(per_fs, limit)])
    ops = sorted({op for fs in systems for r in runs[fs] for op in scale_ops(medians(r))})
    for op in ops:
        if op.startswith(OTHERS):
            continue
        per_fs = [[max(slopes(scale_ops(medians(r)).get(op, {})).values(), default=None)
                   for r in runs[fs]]
                  for fs in systems]
        rows.append([f"Scale/{op}: largest log-log slope between neighbouring n, at most "
                     f"{SLOPE_LIMIT:g}"] + [summary(v, fmt_ratio) for v in per_fs] +
                    [verdict(per_fs, SLOPE_LIMIT)])
    table(["Target"] + systems + ["Met by the median"], rows)


def print_times(runs):
    systems = list(runs)
    names = sorted({name for fs in systems for r in runs[fs] for name in r},
                   key=lambda n: (n.startswith("Scale/"), n))
    print("## Times\n")
    print("Median over the runs of each run's median, (lowest to highest run); IQR: the median "
          "over the runs of the interquartile range of a run's repetitions, over their median.\n")
    rows = []
    for name in names:
        row = [name]
        for fs in systems:
            present = [r[name] for r in runs[fs] if name in r]
            row.append(summary([statistics.median(v) for v in present], fmt_time))
            row.append(f"{statistics.median(iqr(v) for v in present) * 100:.0f}%" if present else "-")
        rows.append(row)
    table(["Benchmark"] + [f"{fs} {what}" for fs in systems for what in ("time", "IQR")], rows)
    rows = []
    for fs in systems:
        diffs = [(m["Floor/LineFlush/Table100"] - m["Floor/LineFlush/Plain/Table100"])
                 for m in map(medians, runs[fs])
                 if "Floor/LineFlush/Table100" in m and "Floor/LineFlush/Plain/Table100" in m]
        rows.append([fs, summary(diffs, fmt_time)])
    print("Replacing the file only once it is complete and durable, Floor/LineFlush/Table100 "
          "less Floor/LineFlush/Plain/Table100 in each run:\n")
    table(["File system", "Cost"], rows)


def print_scaling(runs):
    print("## Scaling\n")
    print("Time per object (median over the runs), and the log-log slope between neighbouring n "
          "(median over the runs; 1 is linear).\n")
    for fs, fs_runs in runs.items():
        per_run = [scale_ops(medians(r)) for r in fs_runs]
        ops = sorted({op for p in per_run for op in p})
        sizes = sorted({n for p in per_run for op in p.values() for n in op})
        rows = []
        for op in ops:
            points = [p[op] for p in per_run if op in p]
            row = [f"Scale/{op}"]
            for n in sizes:
                ts = [pt[n] / n for pt in points if n in pt]
                row.append(fmt_time(statistics.median(ts)) if ts else "-")
            run_slopes = [slopes(pt) for pt in points]
            for pair in zip(sizes, sizes[1:]):
                values = [s[pair] for s in run_slopes if pair in s]
                row.append(fmt_ratio(statistics.median(values)) if values else "-")
            rows.append(row)
        print(f"On {fs}:\n")
        table(["Operation"] + [f"n = {n}" for n in sizes] +
              [f"slope {a} to {b}" for a, b in zip(sizes, sizes[1:])], rows)


def print_memory(memory):
    print("## Peak memory\n")
    print("Each run's median peak, then the median over the runs (lowest to highest run); the "
          f"target: at most {MEMORY_LIMIT:g} times trivial_iostream's, in each run.\n")
    peaks = {program: [statistics.median(v) for v in per_run] for program, per_run in memory.items()}
    base = peaks.get("trivial_iostream", [])
    rows = []
    for program, values in peaks.items():
        ratios = [v / b for v, b in zip(values, base)]
        rows.append([program, summary(values, lambda k: f"{k:.0f}"), summary(ratios, fmt_ratio),
                     "" if program == "trivial_iostream" else verdict([ratios], MEMORY_LIMIT),
                     str(sum(len(v) for v in memory[program]))])
    table(["Program", "Peak KiB", "Ratio", "Met by the median", "Runs"], rows)


def plot(path, runs):
    """The first file system's scaling curves and Table100's loads and saves, into an SVG."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print(f"report.py: matplotlib is missing: {path} is not drawn", file=sys.stderr)
        return
    fs, fs_runs = next(iter(runs.items()))
    names = {n for r in fs_runs for n in r}
    med = {n: statistics.median(medians(r)[n] for r in fs_runs if n in r) for n in names}
    plt.rcParams["svg.hashsalt"] = "katalog"  # the same ids from run to run
    plt.rcParams["font.size"] = 9
    figure, (curves, loads, saves) = plt.subplots(
        1, 3, figsize=(13, 4.2), gridspec_kw={"width_ratios": [1.5, 1, 1]})
    for i, (op, points) in enumerate(sorted(scale_ops(med).items())):
        sizes = sorted(points)
        style = ":" if op.startswith("Floor/") else "--" if op.startswith(OTHERS) else "-"
        curves.plot(sizes, [points[n] / n * 1e9 for n in sizes], style, marker="o", color=f"C{i}",
                    label=op)
    curves.set(xscale="log", yscale="log", xlabel="objects in the graph (n)",
               ylabel="time per object (ns)", title=f"Scaling, {fs}")
    curves.grid(True, which="both", alpha=0.3)
    curves.legend(fontsize=7, loc="upper center", bbox_to_anchor=(0.5, -0.16), ncol=3)
    for axes, what, unit, scale in ((loads, "Load", "µs", 1e-6), (saves, "Save", "ms", 1e-3)):
        entries = [n for n in (f"{what}/Table100", f"Boost/{what}/Table100",
                               f"Cereal/{what}/Table100") if n in med]
        entries += sorted(n for n in med if n.startswith("Floor/") and n.endswith("/Table100")
                          and ("Read" in n) == (what == "Load"))
        drawn = axes.bar(range(len(entries)), [med[n] / scale for n in entries],
                         color=[f"C{i}" for i in range(len(entries))])
        axes.bar_label(drawn, fmt="%.3g", fontsize=7)
        axes.set_xticks(range(len(entries)))
        axes.set_xticklabels([n.replace("/Table100", "") for n in entries], rotation=25,
                             ha="right", fontsize=7)
        axes.set(ylabel=unit, title=f"{what} of Table100")
    figure.tight_layout()
    figure.savefig(path, format="svg", metadata={"Date": None})
    plt.close(figure)
    print(f"report.py: drew {path}", file=sys.stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plot")
    parser.add_argument("results")
    args = parser.parse_args()
    runs, contexts, errors, memory = read_results(args.results)
    if not contexts:
        print(f"report.py: no results in {args.results}", file=sys.stderr)
        return 1
    for error in errors:
        print(f"ERROR: {error}\n")
    print_conditions(runs, contexts)
    print_targets(runs)
    print_times(runs)
    print_scaling(runs)
    print_memory(memory)
    if args.plot:
        plot(args.plot, runs)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
