#!/usr/bin/env python3
"""The Python package's benchmark rows (bench/README.md, row python).

Usage: python_bench.py BUILD_DIR CORPUS_DIR [--runs N] [--rings N]

puckering  ringconf.puckering on N random six-rings (default 10**6) against
           the straightforward vectorised numpy version of the same formulas
           (bench/numpy_puckering.py) and against the core's own rate on the
           same rings (BUILD_DIR/bench/puckering_rate_bench, one thread);
           targets: at least 10 x faster than numpy, within 2 x of the core.
analyse    ringconf.analyse on the full-entry corpus (CORPUS_DIR/full.txt,
           as bench/run_bench.sh makes it) against the program writing the
           same TSV table to /dev/null, in turns: the default mode
           (--benzene) and -e with the proline name list; target: at most
           1.2 x the program.

Every figure is the fastest of the runs (this machine's speed drifts); the
medians are printed beside them. The package is taken from BUILD_DIR/python.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
import warnings

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import numpy_puckering  # noqa: E402


def timed(function, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times), statistics.median(times)


def row(name, fastest, median, unit=""):
    print(f"  {name:<44} fastest {fastest:8.4f} s  median {median:8.4f} s{unit}")


def puckering_row(build, runs, count, ringconf):
    print(f"row python puckering: {count} random six-rings")
    rng = np.random.default_rng(2026)
    angle = 2 * np.pi * np.arange(6) / 6
    base = np.stack([1.4 * np.cos(angle), 1.4 * np.sin(angle), np.zeros(6)], axis=-1)
    rings = base + rng.normal(scale=0.6, size=(count, 6, 3)) * [0.3, 0.3, 1.0]

    ours = timed(lambda: ringconf.puckering(rings), runs)
    numpy_runs = max(1, min(runs, 3))
    theirs = timed(lambda: numpy_puckering.cremer_pople(rings), numpy_runs)
    row("ringconf.puckering", *ours)
    row("numpy version of the same formulas", *theirs)
    check = ringconf.puckering(rings[:10000])
    reference = numpy_puckering.cremer_pople(rings[:10000])
    assert (check["descriptor"] == reference["descriptor"]).all()

    rate = os.path.join(build, "bench", "puckering_rate_bench")
    with tempfile.NamedTemporaryFile(suffix=".bin") as raw:
        rings.tofile(raw.name)
        text = subprocess.run([rate, raw.name, "6", str(runs)], capture_output=True, text=True,
                              check=True).stdout
    core_ns = float(text.split()[0])
    core = core_ns * count * 1e-9
    print(f"  {'the core, one thread (' + text.split('(')[0].strip() + ')':<44} "
          f"fastest {core:8.4f} s")
    print(f"  numpy / ringconf.puckering (fastest): {theirs[0] / ours[0]:.1f} x (target >= 10)")
    print(f"  ringconf.puckering / core (fastest):  {ours[0] / core:.2f} x (target <= 2)")


def analyse_row(build, corpus, runs, ringconf):
    full = os.path.join(corpus, "full.txt")
    if not os.path.isfile(full):
        print(f"row python analyse: skipped ({full} missing: run bench/run_bench.sh first)")
        return
    paths = open(full).read().split("\n")[:-1]
    program = os.path.join(build, "ringconf")
    with tempfile.TemporaryDirectory() as work:
        proline = os.path.join(work, "names.txt")
        with open(proline, "w") as handle:
            handle.write("PRO N CA CB CG CD\n")
        cases = [
            ("default mode, --benzene", "benzene",
             os.path.join(corpus, "names_benzene.txt"), []),
            ("-e, --cyclopentane, PRO", "cyclopentane", proline, ["-e"]),
        ]
        for title, ring, names, extra in cases:
            print(f"row python analyse: full-entry corpus ({len(paths)} files), {title}")
            command = [program, f"--{ring}", "-i", full, "-n", names, "-f", "tsv", *extra]
            every = bool(extra)
            frame = ringconf.analyse(paths, ring=ring, names=names, every_residue=every)
            cli_times, py_times = [], []
            for _ in range(runs):
                start = time.perf_counter()
                with open(os.devnull, "w") as sink:
                    subprocess.run(command, stdout=sink, stderr=subprocess.DEVNULL, check=True)
                cli_times.append(time.perf_counter() - start)
                start = time.perf_counter()
                ringconf.analyse(paths, ring=ring, names=names, every_residue=every)
                py_times.append(time.perf_counter() - start)
            row("program, TSV to /dev/null (whole process)", min(cli_times),
                statistics.median(cli_times))
            row(f"ringconf.analyse ({len(frame)} rows)", min(py_times),
                statistics.median(py_times))
            print(f"  analyse / program (fastest): {min(py_times) / min(cli_times):.2f} x "
                  f"(target <= 1.2); medians {statistics.median(py_times) / statistics.median(cli_times):.2f} x")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("corpus")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--rings", type=int, default=10**6)
    args = parser.parse_args()
    sys.path.insert(0, os.path.join(os.path.abspath(args.build), "python"))
    import ringconf

    # The corpus's files give messages (atoms found twice, no ligand): they
    # are not what is timed.
    warnings.simplefilter("ignore", ringconf.RingconfWarning)
    puckering_row(args.build, args.runs, args.rings, ringconf)
    print()
    analyse_row(args.build, args.corpus, args.runs, ringconf)


if __name__ == "__main__":
    main()
