# Prints bench/run.sh's table of medians, ratios and targets met.
"""Reads Google Benchmark's JSON output (aggregates of repetitions) and the peak-memory file
that run.sh writes, and prints one table.

Usage: report.py --json LABEL=FILE [--json LABEL=FILE ...] --rss FILE [--note TEXT ...]

The first --json is the main run; a later one (the file benchmarks again on another file
system) adds its own block of rows and ratios. The peak-memory file holds one line per run of a
program: "name peak_kib exit_status helper_peak_kib".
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
FILE_KINDS = ("Save", "Register", "Load", "LoadCycle", "LoadSetupTeardown", "SaveLoad",
              "Floor/LineFlush/Plain", "Floor/LineFlush/Atomic", "Floor/LineFlush/AtomicNoFsync",
              "Floor/OneWrite/Plain",
              "Floor/OneWrite/Atomic", "Floor/OneRead", "Boost/Save", "Boost/Load", "Boost/SaveLoad")
REGISTER_OPS = ("Wstaw_tytul", "Sortuj", "Szukaj_TKol1_linear", "Szukaj_TKol2_lower_bound",
                "Szukaj_TKol3_exact")

LEGEND = (
    "Save: a new table, registration of both registers, Tablica_obiektow::Zapisz (mkostemp, fchmod,",
    "  one write per line, fsync, close, rename, fsync of the folder). Load: manual time of",
    "  Tablica_obiektow::Odczytaj into empty registers; the class map is made before and the",
    "  registers are emptied after, untimed (LoadCycle - LoadSetupTeardown checks it). SaveLoad: both.",
    "Floors, with the very bytes the save writes, open and close timed: LineFlush = one write() per",
    "  line, OneWrite = one write(), OneRead = one read(); Plain = create-or-truncate, writes, close;",
    "  Atomic = the system calls of Zapisz listed above; AtomicNoFsync = the same without its two",
    "  fsync calls. Boost: plain std::ofstream/std::ifstream, no fsync.",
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
            self.targets.append((name, met))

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


def file_rows(table, label, medians, cvs, boost):
    get = medians.get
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
        if boost:
            bload = get(f"Boost/Load/{cat}")
            table.ratio(f"{cat}: load / Boost text-archive load", load / bload if load and bload else None,
                        "<= 0.8", 0.8)
        else:
            table.ratio(f"{cat}: load / Boost text-archive load", None, "<= 0.8", 0.8, note="no Boost")
        table.ratio(f"{cat}: load / one-read floor", load / one_read if load and one_read else None,
                    "<= 7", 7.0)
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
    args = parser.parse_args()

    table = Table()
    for note in args.note:
        print(note)
    for i, argument in enumerate(args.json):
        label, path = argument.split("=", 1)
        context, medians, cvs, errors = load_run(path)
        boost = context.get("boost_serialization") == "yes"
        if i == 0:
            print(f"Google Benchmark sees {context.get('num_cpus', '?')} CPUs at "
                  f"{context.get('mhz_per_cpu', '?')} MHz, load average "
                  f"{', '.join(f'{x:.2f}' for x in context.get('load_avg', []))} at its start; "
                  f"libbenchmark's own build type: {context.get('library_build_type', '?')}; "
                  f"Boost.Serialization: {'yes' if boost else 'no'}")
        print(f"{label}: scratch folder {context.get('scratch_folder', '?')}")
        for name, message in errors.items():
            print(f"ERROR in {name}: {message}")
        file_rows(table, label, medians, cvs, boost)
        if i == 0:
            register_rows(table, medians, cvs)
    if args.rss:
        memory_rows(table, args.rss)
    print()
    table.print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
