"""Checks of the benchmarks themselves (ctest -L bench): the report computes the figures it says
it does, a pair reports the ratio of its own two times, and the floor of a save makes the very
system calls of a save.

KATALOG_BENCH names katalog_bench; without it, the checks of katalog_bench are skipped, and
without strace, the floor's.
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))


def repetitions(name, times_us):
    return [{"run_name": name + "/manual_time", "run_type": "iteration", "real_time": t,
             "time_unit": "us"} for t in times_us]


def ratios(a, b, values, limit=None, difference=0.0):
    counters = {"difference": difference} if limit is None else {"difference": difference,
                                                                  "limit": limit}
    return [{**r, "ratio": v, **counters}
            for r, v in zip(repetitions(f"Ratio/{a}/over/{b}", [1] * len(values)), values)]


def context(run, fs, load):
    return {"run": str(run), "file_system": fs, "cpu_model": "CPU", "nproc": "2", "kernel": "6",
            "pinned_to": "1", "min_time": "0.1", "mhz_per_cpu": 1000, "host_name": "h",
            "load_avg": [load, 0, 0], "date": "2026-01-0%d" % run, "library_build_type": "debug"}


class ReportTest(unittest.TestCase):
    """Two file systems, three runs each; every figure is chosen so that it is known."""

    def report(self, extra=()):
        with tempfile.TemporaryDirectory() as folder:
            for run, floor in enumerate((4.0, 5.0, 40 / 11), start=1):
                for k, (fs, boost, slower) in enumerate((("tmpfs (/a)", 0.4, 1.0),
                                                          ("ext4 (/b)", 0.2, 1.2))):
                    benchmarks = (
                        # Load/Table100: median 20 us in every run, whatever the outlier.
                        repetitions("Load/Table100", [20, 19, 21, 100, 20]) +
                        repetitions("Scale/Register/100", [1] * 3) +
                        repetitions("Scale/Register/1000", [10] * 3) +
                        repetitions("Scale/Register/10000", [10 * 10 ** 1.5] * 3) +
                        repetitions("Scale/Boost/Load/100", [2] * 3) +
                        # Each run's ratio is the median of its repetitions.
                        ratios("Load/Table100", "Floor/OneRead/Table100",
                               [floor * slower - 0.1, floor * slower, 50], 4.5) +
                        ratios("Load/Table100", "Boost/Load/Table100", [boost] * 2, 0.5) +
                        # Linear from 100 to 1000, then as n^1.5.
                        ratios("Scale/Load/1000", "Scale/Load/100", [10], 10 ** 1.15) +
                        ratios("Scale/Register/10000", "Scale/Register/1000", [10 ** 1.5],
                               10 ** 1.15) +
                        ratios("Floor/LineFlush/Table100", "Floor/LineFlush/Plain/Table100",
                               [1.5], difference=300e-6) +
                        list(extra))
                    name = os.path.join(folder, f"{run}-{k}.json")
                    with open(name, "w", encoding="utf-8") as f:
                        json.dump({"context": context(run, fs, run / 2), "benchmarks": benchmarks}, f)
                with open(os.path.join(folder, f"{run}.rss"), "w", encoding="utf-8") as f:
                    f.write(f"trivial_iostream 1000 0 100\ncatalogue_builder {1000 + 50 * run} 0 100\n"
                            "catalogue_reloader 1200 0 100\n")
            result = subprocess.run([sys.executable, os.path.join(HERE, "report.py"), folder],
                                    capture_output=True, text=True, check=False)
        return result.returncode, result.stdout

    def rows(self, output, start):
        return [line for line in output.splitlines() if line.startswith("| " + start)]

    def test_rows(self):
        status, output = self.report()
        self.assertEqual(status, 0, output)
        both = " | {0} | {0} | "
        cases = (
            # The median of the runs' ratios (4, 5, 3.636), with the lowest and highest run; on
            # ext4 1.2 times those, which misses the target.
            ("Load/Table100 / Floor/OneRead/Table100, at most 4.5 | 4.000 (3.636 to 5.000) | "
             "4.800 (4.364 to 6.000) | yes / NO (runs: 2/3, 1/3) |"),
            ("Load/Table100 / Boost/Load/Table100, at most 0.5 | 0.400 (0.400 to 0.400) | "
             "0.200 (0.200 to 0.200) | yes / yes (runs: 3/3, 3/3) |"),
            # A growth by the factor t(b) / t(a) shown as its log-log slope.
            ("Scale/Load: log-log slope from 100 to 1000, at most 1.15" +
             both.format("1.000 (1.000 to 1.000)") + "yes / yes (runs: 3/3, 3/3) |"),
            ("Scale/Register: log-log slope from 1000 to 10000, at most 1.15" +
             both.format("1.500 (1.500 to 1.500)") + "NO / NO (runs: 0/3, 0/3) |"),
            ("Floor/LineFlush/Table100 / Floor/LineFlush/Plain/Table100" +
             both.format("1.500 (1.500 to 1.500); 300 us (300 us to 300 us)")[:-1]),
            # IQR: the quartiles 20 and 21 of 19, 20, 20, 21, 100, over the median 20.
            "Load/Table100" + both.format("20 us (20 us to 20 us) | 5%")[:-1],
            # The peaks' ratios 1.05, 1.1 and 1.15: the median meets the target.
            "catalogue_builder | 1100 (1050 to 1150) | 1.100 (1.050 to 1.150) | yes (runs: 2/3) | 3 |",
        )
        for expected in cases:
            start = expected[:expected.index(" |")]
            self.assertEqual(self.rows(output, start + " |"), ["| " + expected], start)
        # Per object, one table for each file system.
        self.assertEqual(self.rows(output, "Scale/Register |"),
                         ["| Scale/Register | 10 ns | 10 ns | 31.6 ns |"] * 2)
        self.assertEqual(self.rows(output, "Scale/Boost/Load |"),
                         ["| Scale/Boost/Load | 20 ns | - | - |"] * 2)
        self.assertIn("- load average over 1 minute at the start of each run: 0.50 to 1.50 "
                      "(median 1.00)", output)
        self.assertIn("3 whole runs on each of tmpfs (/a), ext4 (/b)", output)

    def test_a_failed_check_fails_the_report(self):
        failed = {"run_name": "Save/Table100/manual_time", "run_type": "iteration",
                  "error_occurred": True, "error_message": "the file written is not the set's"}
        status, output = self.report([failed])
        self.assertEqual(status, 1)
        self.assertIn("ERROR: Save/Table100: the file written is not the set's", output)


@unittest.skipUnless(os.environ.get("KATALOG_BENCH"), "KATALOG_BENCH does not name katalog_bench")
class KatalogBenchTest(unittest.TestCase):
    CALLS = ("write", "fsync", "linkat", "renameat", "renameat2")

    def test_a_pair_reports_the_ratio_of_its_two_times(self):
        # An iteration's time is a + b, the difference (a - b), the ratio a / b: whatever the
        # times, the ratio is (time + difference) / (time - difference) in every repetition.
        with tempfile.TemporaryDirectory() as folder:
            result = subprocess.run(
                [os.environ["KATALOG_BENCH"], "--benchmark_filter=^Ratio/Load/Table100/over/Floor",
                 "--benchmark_min_time=0.001", "--benchmark_repetitions=3",
                 "--benchmark_format=json"],
                capture_output=True, text=True, check=True,
                env={**os.environ, "KATALOG_BENCH_DIR": folder})
        runs = [b for b in json.loads(result.stdout)["benchmarks"] if b["run_type"] == "iteration"]
        self.assertEqual(len(runs), 3)
        for b in runs:
            time = b["real_time"] * 1e-9
            self.assertEqual(b["time_unit"], "ns")
            self.assertEqual(b["limit"], 4.5)
            self.assertAlmostEqual(b["ratio"], (time + b["difference"]) / (time - b["difference"]),
                                   places=6)

    def calls_per_run(self, pattern):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "strace.log")
            result = subprocess.run(
                ["strace", "-f", "-o", log, "-e", "trace=" + ",".join(self.CALLS),
                 os.environ["KATALOG_BENCH"], f"--benchmark_filter=^{pattern}$",
                 "--benchmark_min_time=0.001", "--benchmark_format=json"],
                capture_output=True, text=True, check=True, env={**os.environ, "KATALOG_BENCH_DIR": folder})
            iterations = json.loads(result.stdout)["benchmarks"][0]["iterations"]
            counts = Counter()
            with open(log, encoding="utf-8") as f:
                for line in f:
                    call = re.match(r"\d+ +(\w+)\(([^,]*)", line)
                    if call and call[1] in self.CALLS and not (call[1] == "write" and call[2] in ("0", "1", "2")):
                        counts[call[1]] += 1
        return counts, iterations

    def test_the_floor_makes_the_calls_of_a_save(self):
        # Counts, with strace, the calls of each iteration of a save and of its floor.
        if subprocess.run(["sh", "-c", "command -v strace"], capture_output=True).returncode != 0:
            self.skipTest("strace is missing")
        # The set-up alone (the table built, saved and loaded once): the one-read floor writes
        # nothing of its own.
        setup, _ = self.calls_per_run("Floor/OneRead/Table100/manual_time")
        per_iteration = {}
        for pattern in ("Save/Table100/manual_time", "Floor/LineFlush/Table100/manual_time"):
            counts, iterations = self.calls_per_run(pattern)
            per_iteration[pattern] = {c: (counts[c] - setup[c]) / iterations for c in self.CALLS}
        save, floor = per_iteration.values()
        self.assertEqual(save, floor)
        self.assertEqual(save["fsync"], 2)
        self.assertEqual(save["write"], setup["write"])  # one save's writes: one per line


if __name__ == "__main__":
    unittest.main()
