"""Prints the figures of doc/performance.md, as Markdown tables, from what bench/run.sh keeps.

Usage: report.py [--plot FILE.svg] RESULTS

RESULTS holds RUN-K.json, Google Benchmark's output of one whole run on the K-th file system
(every repetition, and the conditions in its context), and RUN.rss, the peak-memory runs of that
run: "program peak_kib exit_status helper_peak_kib" a line. Within a run, a time or a ratio is
the median of its repetitions; a figure is the median of the runs, with the lowest and highest
run beside it. A ratio comes from a benchmark Ratio/A/over/B, which does A and B in turn.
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
MEMORY_LIMIT = 1.10
SCALE_PAIR = re.compile(r"Ratio/Scale/(.+)/(\d+)/over/Scale/\1/(\d+)")


def read_results(folder):
    """{file system: [{benchmark: [repetition, ...]} for each run]}, where a repetition is its
    seconds, or the counters of a ratio; the contexts of the runs; the errors; and the
    peak-memory runs {program: [[KiB, ...] for each run]}."""
    runs, contexts, errors = {}, [], set()
    for path in sorted(glob.glob(os.path.join(folder, "*.json"))):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        contexts.append(data["context"])
        run = {}
        for b in data["benchmarks"]:
            name = re.sub(r"/manual_time$", "", b["run_name"])
            if b.get("error_occurred"):
                errors.add(f"{name}: {b.get('error_message')}")
            elif b["run_type"] == "iteration":
                run.setdefault(name, []).append(
                    b if "ratio" in b else b["real_time"] * UNIT[b["time_unit"]])
        runs.setdefault(data["context"]["file_system"], []).append(run)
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


def per_run(fs_runs, name, value=lambda r: r):
    """The median over each run's repetitions of value(repetition), in the runs that have name."""
    return [statistics.median(value(r) for r in run[name]) for run in fs_runs if name in run]


def iqr(values):
    q = statistics.quantiles(values, n=4, method="inclusive") if len(values) > 1 else [0, 0, 0]
    return (q[2] - q[0]) / statistics.median(values)


def summary(values, fmt):
    """The median of the runs' values, with the lowest and highest run."""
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


def table(header, rows):
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print()


def verdict(per_fs, limit):
    """On each file system, whether the median of the runs meets the limit, and in how many runs
    it is met."""
    if not all(per_fs):
        return "not measured"
    met = " / ".join("yes" if statistics.median(values) <= limit else "NO" for values in per_fs)
    runs = ", ".join(f"{sum(v <= limit for v in values)}/{len(values)}" for values in per_fs)
    return f"{met} (runs: {runs})"


def print_conditions(runs, contexts):
    c = contexts[0]
    loads = [ctx["load_avg"][0] for ctx in contexts]
    repetitions = max(len(v) for fs_runs in runs.values() for r in fs_runs for v in r.values())
    print("## Conditions\n")
    print(f"- {c['cpu_model']}, {c['nproc']} cores (nproc), {c['mhz_per_cpu']} MHz as Google "
          f"Benchmark reads it; Linux {c['kernel']}; host {c['host_name']}")
    print(f"- benchmarks and programs pinned to CPU {c['pinned_to']}")
    print(f"- {len(contexts) // len(runs)} whole runs on each of {', '.join(runs)}, taken in turn; "
          f"in each, every benchmark repeated {repetitions} times, each repetition at least "
          f"{c['min_time']} s, the repetitions of all benchmarks interleaved at random")
    print(f"- load average over 1 minute at the start of each run: {min(loads):.2f} to "
          f"{max(loads):.2f} (median {statistics.median(loads):.2f})")
    print(f"- {contexts[0]['date'][:10]} to {contexts[-1]['date'][:10]}; Google Benchmark's own "
          f"build: {c['library_build_type']}; the code measured: Release\n")


def print_ratios(runs):
    """The ratios with a target, then the others with the mean difference of their times."""
    systems = list(runs)
    names = sorted({n for fs_runs in runs.values() for r in fs_runs for n in r
                    if n.startswith("Ratio/")}, key=lambda n: (n.startswith("Ratio/Scale/"), n))
    targets, others = [], []
    for name in names:
        first = next(r[name][0] for fs_runs in runs.values() for r in fs_runs if name in r)
        scale = SCALE_PAIR.fullmatch(name)
        if scale:  # t(b) / t(a) = (b / a)^slope
            log_growth = math.log(int(scale[2]) / int(scale[3]))
            label = f"Scale/{scale[1]}: log-log slope from {scale[3]} to {scale[2]}"
            value = lambda r, g=log_growth: math.log(r["ratio"]) / g
            limit = math.log(first["limit"]) / log_growth
        else:
            label = name[len("Ratio/"):].replace("/over/", " / ")
            value = lambda r: r["ratio"]
            limit = first.get("limit")
        per_fs = [per_run(runs[fs], name, value) for fs in systems]
        cells = [summary(v, fmt_ratio) for v in per_fs]
        if limit is None:
            differences = [summary(per_run(runs[fs], name, lambda r: r["difference"]), fmt_time)
                           for fs in systems]
            others.append([label] + [f"{c}; {d}" for c, d in zip(cells, differences)])
        else:
            targets.append([f"{label}, at most {limit:.3g}"] + cells + [verdict(per_fs, limit)])
    print("## Targets\n")
    table(["Target"] + systems + ["Met by the median"], targets)
    if others:
        print("Other ratios measured in pairs; after each, the mean difference of the two times:\n")
        table(["Ratio"] + systems, others)


def print_times(runs):
    systems = list(runs)
    names = sorted({n for fs_runs in runs.values() for r in fs_runs for n in r
                    if not n.startswith("Ratio/")}, key=lambda n: (n.startswith("Scale/"), n))
    print("## Times\n")
    print("Median over the runs of each run's median (lowest to highest run); IQR: the median "
          "over the runs of the interquartile range of a run's repetitions, over their median.\n")
    rows = []
    for name in names:
        row = [name]
        for fs in systems:
            row.append(summary(per_run(runs[fs], name), fmt_time))
            spreads = [iqr(r[name]) for r in runs[fs] if name in r]
            row.append(f"{statistics.median(spreads) * 100:.0f}%" if spreads else "-")
        rows.append(row)
    table(["Benchmark"] + [f"{fs} {what}" for fs in systems for what in ("time", "IQR")], rows)


def scale_ops(fs_runs):
    """{op: {n: median over the runs of the time per object}} of every Scale/OP/n benchmark."""
    ops = {}
    for name in sorted({n for r in fs_runs for n in r}):
        match = re.fullmatch(r"Scale/(.+)/(\d+)", name)
        if match:
            n = int(match[2])
            ops.setdefault(match[1], {})[n] = statistics.median(per_run(fs_runs, name)) / n
    return ops


def print_scaling(runs):
    print("## The scaling\n")
    print("Time per object: the median over the runs of each run's median, over n.\n")
    for fs, fs_runs in runs.items():
        ops = scale_ops(fs_runs)
        sizes = sorted({n for points in ops.values() for n in points})
        rows = [[f"Scale/{op}"] + [fmt_time(points[n]) if n in points else "-" for n in sizes]
                for op, points in ops.items()]
        print(f"On {fs}:\n")
        table(["Operation"] + [f"n = {n}" for n in sizes], rows)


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
    """On the first file system: the time per object of the graphs; the other loads of Table100
    over the object table's, as the pairs measure them; the times of the saves of Table100."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print(f"report.py: matplotlib is missing: {path} is not drawn", file=sys.stderr)
        return
    fs, fs_runs = next(iter(runs.items()))
    plt.rcParams["svg.hashsalt"] = "katalog"  # the same ids from run to run
    plt.rcParams["font.size"] = 9
    figure, (curves, loads, saves) = plt.subplots(
        1, 3, figsize=(13, 4.2), gridspec_kw={"width_ratios": [1.5, 1, 1]})
    for i, (op, points) in enumerate(scale_ops(fs_runs).items()):
        # Dotted: a floor; dashed: another library; solid: the object table's own.
        library = op.split("/")[0] in ("Boost", "Cereal")
        style = ":" if op.startswith("Floor/") else "--" if library else "-"
        sizes = sorted(points)
        curves.plot(sizes, [points[n] * 1e9 for n in sizes], style, marker="o", color=f"C{i}",
                    label=op)
    curves.set(xscale="log", yscale="log", xlabel="objects in the graph (n)",
               ylabel="time per object (ns)", title=f"Scaling, {fs}")
    curves.grid(True, which="both", alpha=0.3)
    curves.legend(fontsize=7, loc="upper center", bbox_to_anchor=(0.5, -0.16), ncol=3)
    def bars(axes, entries, ylabel, title):
        entries = [(n, statistics.median(v)) for n, v in entries if v]
        drawn = axes.bar(range(len(entries)), [v for _, v in entries],
                         color=[f"C{i}" for i in range(len(entries))])
        axes.bar_label(drawn, fmt="%.3g", fontsize=7)
        axes.set_xticks(range(len(entries)))
        axes.set_xticklabels([n for n, _ in entries], rotation=25, ha="right", fontsize=7)
        axes.set(ylabel=ylabel, title=title)

    bars(loads, [("Load", [1.0])] + [
        (n, per_run(fs_runs, f"Ratio/Load/Table100/over/{n}/Table100", lambda r: 1 / r["ratio"]))
        for n in ("Boost/Load", "Cereal/Load", "Floor/OneRead")],
        "times the object table's load", "Loads of Table100, measured in pairs")
    bars(saves, [(n, [t * 1e3 for t in per_run(fs_runs, f"{n}/Table100")]) for n in
                 ("Save", "Boost/Save", "Cereal/Save", "Floor/LineFlush", "Floor/LineFlush/Plain")],
         "ms", "Saves of Table100")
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
    print_ratios(runs)
    print_times(runs)
    print_scaling(runs)
    print_memory(memory)
    if args.plot:
        plot(args.plot, runs)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
