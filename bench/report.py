# Prints bench/run.sh's table of medians, ratios and targets met.
"""Reads Google Benchmark's JSON output (aggregates of repetitions) and the peak-memory file
that run.sh writes, and prints one table.

Usage: report.py --json LABEL=FILE [--json LABEL=FILE ...] --rss FILE [--note TEXT ...]
                 [--plot FILE.svg]

The first --json is the main run; a later one (the file benchmarks again on another file
system) adds its own block of rows and ratios. The peak-memory file holds one line per run of a
program: "name peak_kib exit_status helper_peak_kib". With --plot, the scaling curves and the
bars of the 100-object table are drawn into an SVG with matplotlib (skipped with a message when
it is missing).
"""

import argparse
import json
import math
import re
import statistics
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
CATALOGUES = ("Builder", "Table100")
SIZES = (100, 1000, 10000)
GRAPH_SIZES = (100, 1000, 10000, 30000)
SCALE_OURS = ("Register", "Save", "Load")  # each with a log-log slope target
SCALE_OTHERS = ("Floor/OneRead", "Boost/Save", "Boost/Load")
SLOPE_LIMIT = 1.15
FILE_KINDS = ("Save", "Register", "Load", "LoadCycle", "LoadSetupTeardown", "SaveLoad",
              "Floor/LineFlush/Plain", "Floor/LineFlush/Atomic", "Floor/LineFlush/AtomicNoFsync",
              "Floor/OneWrite/Plain",
              "Floor/OneWrite/Atomic", "Floor/OneRead", "Boost/Save", "Boost/Load", "Boost/SaveLoad",
              "Cereal/Save", "Cereal/Load")
REGISTER_OPS = ("Wstaw_tytul", "Sortuj", "Szukaj_TKol1_linear", "Szukaj_TKol2_lower_bound",
                "Szukaj_TKol3_exact")

LEGEND = (
    "Save: a new table, registration of both registers, Tablica_obiektow::Zapisz (an unnamed file",
    "  in the folder, fchmod, one write per line, fsync, linkat to a temporary name, rename, close,",
    "  fsync of the folder). Load: manual time of",
    "  Tablica_obiektow::Odczytaj into empty registers; the class map is made before and the",
    "  registers are emptied after, untimed (LoadCycle - LoadSetupTeardown checks it). SaveLoad: both.",
    "Floors, with the very bytes the save writes, open and close timed: LineFlush = one write() per",
    "  line, OneWrite = one write(), OneRead = one read(); Plain = create-or-truncate, writes, close;",
    "  Atomic = the system calls of Zapisz listed above; AtomicNoFsync = the same without its two",
    "  fsync calls. Boost (text archive) and cereal (portable binary archive): plain",
  "  std::ofstream/std::ifstream, no fsync; their loads are timed like Load.",
  "Scale/<op>/n: a graph of n objects of the benchmarks' own class (one collection holding n - 1",
  "  nodes, node i linking to node i / 2): Register = a table of capacity n and the collection's",
  "  registration; Save = Register and Zapisz; Load = Odczytaj into an empty collection (manual",
  "  time, deleting the nodes untimed); Floor/OneRead = open, one read() of the file, close.",
  "  Slope = log(t(b) / t(a)) / log(b / a) between neighbouring sizes a and b: 1 is linear.",
    "Atomic replacement overhead = (LineFlush/Atomic - LineFlush/Plain) / (Save - that difference):",
    "  what the atomic replacement adds to the save it would otherwise be.",
)


def load_run(path):
    """Medians and coefficients of variation of real time, by benchmark name, in seconds."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    medians, cvs, errors = {}, {}, {}
    for b in data["benchmarks"]:
        name = re.sub(r"/(manual_time|real_time|iterations:\d+)", "", b.get("run_name", b["name"]))
        if b.get("error_occurred"):
            errors[name] = b.get("error_message", "error")
            continue
        kind = b.get("aggregate_name")
        if kind == "median":
            medians[name] = b["real_time"] * UNIT[b["time_unit"]]
        elif kind == "cv":
            cvs[name] = b["real_time"]
        elif kind is None and name not in medians:
            medians[name] = b["real_time"] * UNIT[b["time_unit"]]
    return data.get("context", {}), medians, cvs, errors


def fmt_time(seconds):
    if seconds is None:
        return "-"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3f} {unit}"
    return f"{seconds / 1e-9:.1f} ns"


class Table:
    def __init__(self):
        self.rows = []
        self.targets = []  # (description, met or None)
        self.block = ""    # the label of the run the rows come from, when there are several

    def section(self, title):
        self.rows.append(("section", title))

    def time(self, name, seconds, cv=None):
        self.rows.append(("row", name, fmt_time(seconds), f"{cv * 100:.1f}%" if cv is not None else "", "", ""))

    def ratio(self, name, value, target=None, limit=None, percent=False, note=""):
        if value is None:
            shown = "-"
            met = None
        else:
            shown = f"{value * 100:.1f}%" if percent else f"{value:.3f}"
            met = None if limit is None else value <= limit
        verdict = "" if target is None else ("skipped" if met is None else ("yes" if met else "NO"))
        self.rows.append(("row", name, shown, note, target or "", verdict))
        if target is not None:
            self.targets.append((f"{name} ({self.block})" if self.block else name, met))

    def print(self):
        width = max([len(r[1]) for r in self.rows if r[0] == "row"] + [40])
        header = f"{'benchmark / ratio':<{width}}  {'median / value':>14}  {'cv / note':>10}  {'target':>9}  met"
        print(header)
        print("-" * len(header))
        for r in self.rows:
            if r[0] == "section":
                print(f"== {r[1]}")
            else:
                _, name, value, note, target, verdict = r
                print(f"{name:<{width}}  {value:>14}  {note:>10}  {target:>9}  {verdict}")
        print("-" * len(header))
        met = sum(1 for _, m in self.targets if m)
        missed = [n for n, m in self.targets if m is False]
        skipped = [n for n, m in self.targets if m is None]
        print(f"targets met: {met} of {len(self.targets)}")
        for n in missed:
            print(f"  missed:  {n}")
        for n in skipped:
            print(f"  skipped: {n}")
        for line in LEGEND:
            print(line)


# The targets of a catalogue's load; the Builder catalogue's ratios are shown without one.
LOAD_TARGETS = {"Table100": {"boost": 0.5, "floor": 4.5, "cereal": 0.8}}


def load_ratio(table, name, value, limit, missing_note=""):
    if limit is None:
        table.ratio(name, value, note=missing_note if value is None else "")
    else:
        table.ratio(name, value, f"<= {limit:g}", limit, note=missing_note if value is None else "")


def file_rows(table, label, medians, cvs, boost, cereal, several):
    get = medians.get
    table.block = label if several else ""
    for cat in CATALOGUES:
        table.section(f"{cat} ({label}): object file, floors and Boost; medians of real time")
        for kind in FILE_KINDS:
            name = f"{kind}/{cat}"
            if name in medians:
                table.time(name, medians[name], cvs.get(name))
        save, load = get(f"Save/{cat}"), get(f"Load/{cat}")
        line_atomic, line_plain = get(f"Floor/LineFlush/Atomic/{cat}"), get(f"Floor/LineFlush/Plain/{cat}")
        one_atomic, one_plain = get(f"Floor/OneWrite/Atomic/{cat}"), get(f"Floor/OneWrite/Plain/{cat}")
        one_read = get(f"Floor/OneRead/{cat}")
        cycle, setup = get(f"LoadCycle/{cat}"), get(f"LoadSetupTeardown/{cat}")
        table.section(f"{cat} ({label}): ratios")
        if cycle is not None and setup is not None:
            table.time(f"{cat}: LoadCycle - LoadSetupTeardown (checks Load)", cycle - setup)
        table.ratio(f"{cat}: save / line-by-line-flush floor (atomic, as Zapisz)",
                    save / line_atomic if save and line_atomic else None, "<= 1.15", 1.15)
        targets = LOAD_TARGETS.get(cat, {})
        bload, cload = get(f"Boost/Load/{cat}"), get(f"Cereal/Load/{cat}")
        load_ratio(table, f"{cat}: load / Boost text-archive load",
                   load / bload if boost and load and bload else None, targets.get("boost"),
                   "no Boost")
        load_ratio(table, f"{cat}: load / one-read floor", load / one_read if load and one_read else None,
                   targets.get("floor"))
        load_ratio(table, f"{cat}: load / cereal portable-binary load",
                   load / cload if cereal and load and cload else None, targets.get("cereal"),
                   "no cereal")
        if None not in (save, line_atomic, line_plain):
            extra = line_atomic - line_plain
            table.time(f"{cat}: atomic replacement cost (line floors A - P)", extra)
            table.ratio(f"{cat}: atomic replacement overhead on a save", extra / (save - extra),
                        "<= 5%", 0.05, percent=True)
        no_fsync = get(f"Floor/LineFlush/AtomicNoFsync/{cat}")
        if None not in (line_atomic, line_plain, no_fsync):
            table.time(f"{cat}:   of which the two fsync calls (A - AtomicNoFsync)", line_atomic - no_fsync)
            table.time(f"{cat}:   of which temporary name and rename (AtomicNoFsync - P)", no_fsync - line_plain)
        if None not in (one_atomic, one_plain):
            table.time(f"{cat}: atomic replacement cost (one-write floors A - P)", one_atomic - one_plain)
        if save and line_plain:
            table.ratio(f"{cat}: save / line-by-line-flush floor (plain)", save / line_plain)
        if line_plain and one_plain:
            table.ratio(f"{cat}: line-by-line / one-write floor (plain)", line_plain / one_plain)
        if boost and get(f"Boost/Save/{cat}") and save:
            table.ratio(f"{cat}: save / Boost text-archive save (no fsync)", save / get(f"Boost/Save/{cat}"))
        if boost and get(f"Boost/SaveLoad/{cat}") and get(f"SaveLoad/{cat}"):
            table.ratio(f"{cat}: save+load / Boost save+load", get(f"SaveLoad/{cat}") / get(f"Boost/SaveLoad/{cat}"))


def slope(ta, tb, a, b):
    return math.log(tb / ta) / math.log(b / a)


def scale_rows(table, medians, cvs):
    table.section("graphs of n objects of the benchmarks' own class; medians of real time")
    for op in SCALE_OURS + SCALE_OTHERS:
        for n in GRAPH_SIZES:
            name = f"Scale/{op}/{n}"
            if name in medians:
                table.time(name, medians[name], cvs.get(name))
    table.section("time per object (median / n)")
    for op in SCALE_OURS + SCALE_OTHERS:
        for n in GRAPH_SIZES:
            t = medians.get(f"Scale/{op}/{n}")
            if t:
                table.time(f"Scale/{op}/{n} per object", t / n)
    table.section("log-log slope of each cost between neighbouring n (1 = linear)")
    for op in SCALE_OURS + SCALE_OTHERS:
        ours = op in SCALE_OURS
        for a, b in zip(GRAPH_SIZES, GRAPH_SIZES[1:]):
            ta, tb = medians.get(f"Scale/{op}/{a}"), medians.get(f"Scale/{op}/{b}")
            value = slope(ta, tb, a, b) if ta and tb else None
            if ours:
                table.ratio(f"Scale/{op}: slope {a} -> {b}", value, f"<= {SLOPE_LIMIT:g}", SLOPE_LIMIT)
            elif value is not None:
                table.ratio(f"Scale/{op}: slope {a} -> {b}", value)
    table.section("load of a graph / one-read floor of its file")
    for n in GRAPH_SIZES:
        load, floor = medians.get(f"Scale/Load/{n}"), medians.get(f"Scale/Floor/OneRead/{n}")
        if load and floor:
            table.ratio(f"Scale/Load/{n} / Scale/Floor/OneRead/{n}", load / floor)
        boost = medians.get(f"Scale/Boost/Load/{n}")
        if load and boost:
            table.ratio(f"Scale/Load/{n} / Scale/Boost/Load/{n}", load / boost)


def plot(path, medians):
    """The scaling curves and the 100-object table's bars, into an SVG; 0 when it cannot."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print(f"report.py: matplotlib is missing: {path} is not drawn", file=sys.stderr)
        return 0
    plt.rcParams["svg.hashsalt"] = "katalog"  # the same ids from run to run
    plt.rcParams["font.size"] = 9
    figure, (curves, loads, saves) = plt.subplots(
        1, 3, figsize=(13, 4.2), gridspec_kw={"width_ratios": [1.5, 1, 1]})
    styles = {
        "Register": ("object table: registration", "C0", "o", "-"),
        "Save": ("object table: save (with 2 fsync)", "C1", "s", "-"),
        "Load": ("object table: load", "C2", "^", "-"),
        "Floor/OneRead": ("one read() of the file", "C7", "v", ":"),
        "Boost/Save": ("Boost text archive: save (no fsync)", "C1", "s", "--"),
        "Boost/Load": ("Boost text archive: load", "C2", "^", "--"),
    }
    for op, (label, colour, marker, line) in styles.items():
        points = [(n, medians[f"Scale/{op}/{n}"] / n * 1e9) for n in GRAPH_SIZES
                  if f"Scale/{op}/{n}" in medians]
        if points:
            curves.plot([p[0] for p in points], [p[1] for p in points], line, color=colour,
                        marker=marker, label=label)
    curves.set_xscale("log")
    curves.set_yscale("log")
    curves.set_xlabel("objects in the graph (n)")
    curves.set_ylabel("time per object (ns)")
    curves.set_title("Scaling: one collection and n - 1 linked nodes")
    curves.grid(True, which="both", alpha=0.3)
    curves.legend(fontsize=7, loc="upper center", bbox_to_anchor=(0.5, -0.16), ncol=2)

    def bars(axes, title, unit, scale, entries):
        shown = [(label, medians[name] / scale) for label, name in entries if name in medians]
        labels = [e[0] for e in shown]
        values = [e[1] for e in shown]
        drawn = axes.bar(range(len(values)), values, color=[f"C{i}" for i in range(len(values))])
        axes.bar_label(drawn, fmt="%.3g", fontsize=7)
        axes.set_xticks(range(len(values)))
        axes.set_xticklabels(labels, rotation=25, ha="right", fontsize=7)
        axes.set_ylabel(unit)
        axes.set_title(title)

    bars(loads, "Load of the 100-object table", "µs", 1e-6, [
        ("object table", "Load/Table100"),
        ("Boost text", "Boost/Load/Table100"),
        ("cereal binary", "Cereal/Load/Table100"),
        ("one read()", "Floor/OneRead/Table100"),
    ])
    bars(saves, "Save of the 100-object table", "ms", 1e-3, [
        ("object table", "Save/Table100"),
        ("floor: write per line,\natomic, 2 fsync", "Floor/LineFlush/Atomic/Table100"),
        ("floor: write per line,\nplain", "Floor/LineFlush/Plain/Table100"),
        ("Boost text\n(no fsync)", "Boost/Save/Table100"),
        ("cereal binary\n(no fsync)", "Cereal/Save/Table100"),
    ])
    figure.tight_layout()
    figure.savefig(path, format="svg", metadata={"Date": None})
    plt.close(figure)
    print(f"report.py: drew {path}", file=sys.stderr)
    return 1


def register_rows(table, medians, cvs):
    table.section("in-memory registers; medians of real time")
    for op in REGISTER_OPS:
        for n in SIZES:
            name = f"Registers/{op}/{n}"
            if name in medians:
                table.time(name, medians[name], cvs.get(name))
    table.section("growth of each register cost per 10x titles (exponent k of n^k)")
    for op in REGISTER_OPS:
        for a, b in zip(SIZES, SIZES[1:]):
            ta, tb = medians.get(f"Registers/{op}/{a}"), medians.get(f"Registers/{op}/{b}")
            if ta and tb:
                table.ratio(f"{op}: {a} -> {b}", tb / ta, note=f"k={math.log10(tb / ta):.2f}")


def memory_rows(table, path):
    runs = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) == 4:
                runs.setdefault(fields[0], []).append((int(fields[1]), int(fields[2]), int(fields[3])))
    table.section("peak memory (max RSS, median of runs, KiB)")
    peak = {}
    for name, values in runs.items():
        peak[name] = statistics.median(v[0] for v in values)
        statuses = sorted({v[1] for v in values})
        helper = max(v[2] for v in values)
        note = f"exit {','.join(map(str, statuses))}"
        table.rows.append(("row", f"max RSS {name} ({len(values)} runs; helper {helper} KiB)",
                           f"{peak[name]:.0f} KiB", note, "", ""))
    base = peak.get("trivial_iostream")
    for name in ("catalogue_builder", "catalogue_reloader"):
        table.ratio(f"peak memory {name} / trivial_iostream",
                    peak[name] / base if base and name in peak else None, "<= 1.10", 1.10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--json", action="append", required=True)
    parser.add_argument("--rss")
    parser.add_argument("--note", action="append", default=[])
    parser.add_argument("--plot")
    args = parser.parse_args()

    table = Table()
    main_medians = {}
    for note in args.note:
        print(note)
    for i, argument in enumerate(args.json):
        label, path = argument.split("=", 1)
        context, medians, cvs, errors = load_run(path)
        boost = context.get("boost_serialization") == "yes"
        cereal = context.get("cereal") == "yes"
        if i == 0:
            print(f"Google Benchmark sees {context.get('num_cpus', '?')} CPUs at "
                  f"{context.get('mhz_per_cpu', '?')} MHz, load average "
                  f"{', '.join(f'{x:.2f}' for x in context.get('load_avg', []))} at its start; "
                  f"libbenchmark's own build type: {context.get('library_build_type', '?')}; "
                  f"Boost.Serialization: {'yes' if boost else 'no'}; cereal: {'yes' if cereal else 'no'}")
        print(f"{label}: scratch folder {context.get('scratch_folder', '?')}")
        for name, message in errors.items():
            print(f"ERROR in {name}: {message}")
        file_rows(table, label, medians, cvs, boost, cereal, len(args.json) > 1)
        table.block = ""
        if i == 0:
            scale_rows(table, medians, cvs)
            register_rows(table, medians, cvs)
            main_medians = medians
    if args.rss:
        memory_rows(table, args.rss)
    print()
    table.print()
    if args.plot:
        plot(args.plot, main_medians)
    return 0


if __name__ == "__main__":
    sys.exit(main())
