#!/usr/bin/env python3
"""Times ringconf against the reading baselines on the corpora of make_corpus.py.

Usage: bench_runner.py RINGCONF CORPUS_DIR [--gemmi READER] [--runs N]
                       [--corpora real,full,ligand,single]

For each corpus the tools run in turns (ringconf, cat, wc -l, the gemmi-based
reader, then again), all on the same input list, so that a change of machine
load hits them alike. Each run is a separate process whose wall time is taken
around spawn and wait and whose peak resident size comes from wait4's rusage.
Printed per tool: the median wall time, MB/s and records/s (bytes and records
of the listed files, repetitions counted) and the largest peak memory.
"""

import argparse
import os
import statistics
import sys
import time


TIME = "/usr/bin/time"


def run_once(argv, stdout_path, peak_path):
    """Wall seconds and peak resident kilobytes of one run of argv.

    The peak is taken by GNU time when it is installed: a process's peak
    counts the pages of whatever process it was started from, and time's
    are few. Without it, wait4's figure is used, which includes the pages
    of this Python process (about 10 MB)."""
    use_time = os.access(TIME, os.X_OK)
    if use_time:
        argv = [TIME, "-f", "%M", "-o", peak_path] + argv
    out = os.open(stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    err = os.open(os.devnull, os.O_WRONLY)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, out, 1), (os.POSIX_SPAWN_DUP2, err, 2)]
        start = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
    finally:
        os.close(out)
        os.close(err)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit("%s ended with status %d" % (argv[0], code))
    if use_time:
        with open(peak_path) as handle:
            return wall, int(handle.read().split()[-1])
    return wall, usage.ru_maxrss  # kilobytes on Linux


def read_list(path):
    with open(path) as handle:
        return [line.rstrip("\n") for line in handle if line.rstrip("\n")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ringconf")
    parser.add_argument("corpus")
    parser.add_argument("--gemmi", default=None)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--corpora", default="real,full,ligand,single")
    args = parser.parse_args()

    corpus = os.path.abspath(args.corpus)
    scratch = os.path.join(corpus, "out")
    os.makedirs(scratch, exist_ok=True)
    peak_path = os.path.join(scratch, "peak")
    print("machine: %d cores (nproc), %d runs per tool, medians" % (os.cpu_count() or 0, args.runs))

    for name in args.corpora.split(","):
        list_path = os.path.join(corpus, name + ".txt")
        with open(os.path.join(corpus, name + ".ring")) as handle:
            ring = handle.read().strip()
        names = os.path.join(corpus, "names_" + ring + ".txt")
        with open(os.path.join(corpus, name + ".stats")) as handle:
            total_bytes, total_records, files = (int(v) for v in handle.read().split())
        paths = read_list(list_path)

        def ringconf(lst):
            return [args.ringconf, "--" + ring, "-i", lst, "-n", names]

        tools = [
            ("ringconf", ringconf(list_path)),
            ("cat", ["cat"] + paths),
            ("wc -l", ["wc", "-l"] + paths),
        ]
        if args.gemmi:
            tools.append(("gemmi reader", [args.gemmi, list_path]))

        # One untimed round warms the page cache and the binaries.
        for label, argv in tools:
            run_once(argv, os.devnull, peak_path)
        walls = {label: [] for label, _ in tools}
        peaks = {label: 0 for label, _ in tools}
        for _ in range(args.runs):
            for label, argv in tools:
                out = os.path.join(scratch, "ringconf.out") if label == "ringconf" else os.devnull
                wall, peak = run_once(argv, out, peak_path)
                walls[label].append(wall)
                peaks[label] = max(peaks[label], peak)

        # Peak memory of ringconf on the same list given ten times over.
        x10_peak = 0
        for _ in range(2):
            _, peak = run_once(ringconf(os.path.join(corpus, name + "_x10.txt")), os.devnull,
                               peak_path)
            x10_peak = max(x10_peak, peak)

        mb = total_bytes / 1e6
        print()
        print("corpus %s: %d files, %.1f MB, %d records (--%s)" % (name, files, mb, total_records, ring))
        print("  %-13s %10s %10s %14s %10s" % ("tool", "median s", "MB/s", "records/s", "peak KB"))
        median = {}
        for label, _ in tools:
            m = statistics.median(walls[label])
            median[label] = m
            print("  %-13s %10.4f %10.1f %14.0f %10d" % (label, m, mb / m, total_records / m, peaks[label]))
        if not args.gemmi:
            print("  gemmi reader: skipped (gemmi-dev is not installed)")
        print("  ringconf/cat (wall time):      %.2f" % (median["ringconf"] / median["cat"]))
        if args.gemmi:
            print("  ringconf/gemmi (MB/s):         %.2f" % (median["gemmi reader"] / median["ringconf"]))
        print("  ringconf peak KB, list x10:    %d (%.1f%% of one list)"
              % (x10_peak, 100.0 * x10_peak / peaks["ringconf"]))


if __name__ == "__main__":
    main()
