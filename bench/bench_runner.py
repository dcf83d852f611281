#!/usr/bin/env python3
"""Times ringconf against the reading baselines on the corpora of make_corpus.py.

Usage: bench_runner.py RINGCONF CORPUS_DIR [--gemmi READER] [--runs N]
                       [--corpora real,full,ligand,single] [--rows LIST]
                       [--baseline OLD_RINGCONF]

Rows (--rows, comma-separated, or `all`; default `corpora`):

  corpora       per corpus of --corpora: ringconf, cat, wc -l and the
                gemmi-based reader on the same list;
  format        --format=tsv against the text report (ligand-first corpus);
  every         -e with every proline analysed against the default mode with
                the same name list (full-entry corpus);
  mmcif         the mmCIF copies of the full entries against the same entries
                as PDB, and against the gemmi-based reader on both;
  threads       -j 1, -j 4 and the default thread count against cat and the
                gemmi-based reader (full-entry and ligand-first corpora);
  memory        peak memory on entries of 4, 40 and 400 MB, on lists of 16
                files, and on a list of 100,000 lines;
  instructions  instructions per record on the largest full and ligand-first
                entries, for RINGCONF and for --baseline when given;
  detect        ring detection (--detect) over every residue against -e with a
                name list (prolines; and the five-rings detection finds, one per
                residue name); skipped when ringconf --help does not list
                --detect.
  sizes         --detect without a ring type (every five- and six-ring) against
                --cyclopentane --detect and --cyclohexane --detect (full-entry
                corpus, no name list);
  bounds        --detect on the 400 MB entry with and without its MODEL
                records (peak memory, time, bytes per kept row), and loading
                name lists of 10,000 and 100,000 variants of one ligand; for
                RINGCONF and --baseline (whose runs stop after 120 s);
  archive       the full entries as .pdb.gz and .cif.gz (gzip -6 copies made
                once in the corpus folder) against igzip -dc of the same
                files, one thread and all cores; plain mmCIF -d against the
                default mode; skipped without igzip (Debian package isal).

In each timed row the commands run in turns (a, b, c, a, b, c, ...), after one
untimed warm-up round, all on the same input list, so that a change of machine
load hits them alike. Each run is a separate process whose wall time is taken
around spawn and wait and whose peak resident size comes from GNU time (or
wait4's rusage). Printed per command: the median and the fastest wall time,
MB/s and records/s of the fastest run (bytes and records of the listed files,
repetitions counted) and the largest peak memory; ratios are given for the
medians and for the fastest runs (this machine's speed drifts: the fastest of
many alternating runs is the steadier figure).
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time


TIME = "/usr/bin/time"


def run_once(argv, stdout_path, peak_path, check=True, timeout=None):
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
        # A group of its own, so that a run past its timeout is ended whole
        # (GNU time and ringconf).
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions, setpgroup=0)
        if timeout is None:
            _, status, usage = os.wait4(pid, 0)
        else:
            while True:
                done, status, usage = os.wait4(pid, os.WNOHANG)
                if done == pid:
                    break
                if time.perf_counter() - start > timeout:
                    os.killpg(pid, 9)
                    os.wait4(pid, 0)
                    return None, None
                time.sleep(0.02)
        wall = time.perf_counter() - start
    finally:
        os.close(out)
        os.close(err)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        if not check:
            return None, None
        sys.exit("%s ended with status %d" % (" ".join(argv), code))
    if use_time:
        with open(peak_path) as handle:
            return wall, int(handle.read().split()[-1])
    return wall, usage.ru_maxrss  # kilobytes on Linux


def read_list(path):
    with open(path) as handle:
        return [line.rstrip("\n") for line in handle if line.rstrip("\n")]


# One five-ring of every residue name in which detection finds one on the
# full-entry corpus, in the order detection numbers it.
FOUND_FIVE_RINGS = [
    "PRO N CA CB CG CD",
    "HIS CG ND1 CE1 NE2 CD2",
    "TRP CG CD1 NE1 CE2 CD2",
    "C C1* C2* C3* C4* O4*",
    "LIG N C7 N1 C8 N2",
    "BEG C28 C29 C30 C37 C34",
    "JVE C23 C24 C27 N28 N25",
    "478 C1 C4 C2 C25 O6",
    "FX0 C12 C13 C07 C04 C02",
]

ROWS = ["corpora", "format", "every", "mmcif", "threads", "memory", "instructions", "detect",
        "sizes", "bounds", "archive"]


class Corpus:
    """The input list, name list, ring and stats of one corpus of make_corpus.py."""

    def __init__(self, directory, name):
        self.name = name
        self.list_path = os.path.join(directory, name + ".txt")
        with open(os.path.join(directory, name + ".ring")) as handle:
            self.ring = handle.read().strip()
        self.names = os.path.join(directory, "names_" + self.ring + ".txt")
        with open(os.path.join(directory, name + ".stats")) as handle:
            self.bytes, self.records, self.files = (int(v) for v in handle.read().split())
        self.directory = directory

    @staticmethod
    def exists(directory, name):
        return os.path.isfile(os.path.join(directory, name + ".txt"))

    def paths(self):
        return read_list(self.list_path)

    def header(self):
        return "%d files, %.1f MB, %d records" % (self.files, self.bytes / 1e6, self.records)


class Bench:
    def __init__(self, args):
        self.args = args
        self.corpus_dir = os.path.abspath(args.corpus)
        self.scratch = os.path.join(self.corpus_dir, "out")
        os.makedirs(self.scratch, exist_ok=True)
        self.peak_path = os.path.join(self.scratch, "peak")

    def corpus(self, name):
        return Corpus(self.corpus_dir, name)

    def ringconf(self, corpus, *extra, ring=None, names=None):
        ring = ring or corpus.ring
        names = names or os.path.join(self.corpus_dir, "names_" + ring + ".txt")
        return [self.args.ringconf, "--" + ring, "-i", corpus.list_path, "-n", names] + list(extra)

    def alternate(self, commands, runs=None):
        """Runs the (label, argv) commands in turns; per label the wall times
        and the largest peak. Standard output goes to a file per command."""
        runs = runs or self.args.runs
        outputs = {label: os.path.join(self.scratch, re.sub(r"[^A-Za-z0-9]+", "_", label) + ".out")
                   for label, _ in commands}
        for label, argv in commands:
            run_once(argv, outputs[label], self.peak_path)
        walls = {label: [] for label, _ in commands}
        peaks = {label: 0 for label, _ in commands}
        for _ in range(runs):
            for label, argv in commands:
                wall, peak = run_once(argv, outputs[label], self.peak_path)
                walls[label].append(wall)
                peaks[label] = max(peaks[label], peak)
        return walls, peaks

    @staticmethod
    def table(commands, walls, peaks, mb, records):
        width = max(13, max(len(label) for label, _ in commands))
        print("  %-*s %10s %10s %10s %14s %10s" % (width, "command", "median s", "fastest s",
                                                  "MB/s", "records/s", "peak KB"))
        for label, _ in commands:
            fastest = min(walls[label])
            print("  %-*s %10.4f %10.4f %10.1f %14.0f %10d"
                  % (width, label, statistics.median(walls[label]), fastest, mb / fastest,
                     records / fastest, peaks[label]))

    @staticmethod
    def ratio(text, walls, a, b, target=None):
        """a's wall time over b's, of the medians and of the fastest runs."""
        median = statistics.median(walls[a]) / statistics.median(walls[b])
        fastest = min(walls[a]) / min(walls[b])
        line = "  %-40s median %6.2f, fastest %6.2f" % (text + ":", median, fastest)
        if target:
            line += "  (target %s)" % target
        print(line)

    def heading(self, title):
        print()
        print("%s  [load average %.2f]" % (title, os.getloadavg()[0]))

    # The rows.

    def row_corpora(self):
        for name in self.args.corpora.split(","):
            self.corpora_one(name)

    def corpora_one(self, name):
        args = self.args
        c = self.corpus(name)
        paths = c.paths()
        tools = [
            ("ringconf", self.ringconf(c)),
            ("cat", ["cat"] + paths),
            ("wc -l", ["wc", "-l"] + paths),
        ]
        if args.gemmi:
            tools.append(("gemmi reader", [args.gemmi, c.list_path]))
        walls, peaks = self.alternate(tools)

        # Peak memory of ringconf on the same list given ten times over.
        x10_argv = self.ringconf(c)
        x10_argv[x10_argv.index("-i") + 1] = os.path.join(self.corpus_dir, name + "_x10.txt")
        x10_peak = 0
        for _ in range(2):
            _, peak = run_once(x10_argv, os.devnull, self.peak_path)
            x10_peak = max(x10_peak, peak)

        mb = c.bytes / 1e6
        self.heading("corpus %s: %s (--%s)" % (name, c.header(), c.ring))
        print("  %-13s %10s %10s %14s %10s" % ("tool", "median s", "MB/s", "records/s", "peak KB"))
        median = {}
        for label, _ in tools:
            m = statistics.median(walls[label])
            median[label] = m
            print("  %-13s %10.4f %10.1f %14.0f %10d" % (label, m, mb / m, c.records / m, peaks[label]))
        if not args.gemmi:
            print("  gemmi reader: skipped (gemmi-dev is not installed)")
        print("  ringconf/cat (wall time):      %.2f" % (median["ringconf"] / median["cat"]))
        if args.gemmi:
            print("  ringconf/gemmi (MB/s):         %.2f" % (median["gemmi reader"] / median["ringconf"]))
        print("  ringconf peak KB, list x10:    %d (%.1f%% of one list)"
              % (x10_peak, 100.0 * x10_peak / peaks["ringconf"]))

    def row_format(self):
        c = self.corpus("ligand")
        commands = [("text", self.ringconf(c, "-j", "1")),
                    ("--format=tsv", self.ringconf(c, "-j", "1", "--format=tsv"))]
        walls, peaks = self.alternate(commands)
        self.heading("row format: ligand-first corpus, %s (--%s -j 1)" % (c.header(), c.ring))
        self.table(commands, walls, peaks, c.bytes / 1e6, c.records)
        self.ratio("tsv / text (wall time)", walls, "--format=tsv", "text", "<= 1.10")

    def row_every(self):
        c = self.corpus("full")
        commands = [("default mode", self.ringconf(c, "-j", "1", ring="cyclopentane")),
                    ("-e", self.ringconf(c, "-j", "1", "-e", ring="cyclopentane"))]
        walls, peaks = self.alternate(commands)
        self.heading("row every: full-entry corpus, %s (--cyclopentane, PRO N CA CB CG CD, -j 1)"
                     % c.header())
        self.table(commands, walls, peaks, c.bytes / 1e6, c.records)
        self.ratio("-e / default mode (wall time)", walls, "-e", "default mode", "<= 1.50")

    def row_mmcif(self):
        if not Corpus.exists(self.corpus_dir, "full_cif"):
            print("\nrow mmcif: skipped (no mmCIF corpus: the gemmi program was not installed "
                  "when the corpus was made)")
            return
        cif = self.corpus("full_cif")
        pdb = self.corpus("full_cif_pdb")
        # Both forms of an entry must give one report.
        texts = []
        for c in (cif, pdb):
            out = os.path.join(self.scratch, "same_" + c.name)
            run_once(self.ringconf(c, "-j", "1", "-e", "-l", ring="cyclopentane"), out, self.peak_path)
            with open(out) as handle:
                texts.append(re.sub(r"\.(cif|pdb)\b", ".entry", handle.read()))
        commands = [("ringconf mmCIF", self.ringconf(cif, "-j", "1")),
                    ("ringconf PDB", self.ringconf(pdb, "-j", "1")),
                    ("ringconf -e mmCIF", self.ringconf(cif, "-j", "1", "-e", ring="cyclopentane")),
                    ("ringconf -e PDB", self.ringconf(pdb, "-j", "1", "-e", ring="cyclopentane"))]
        if self.args.gemmi:
            commands += [("gemmi mmCIF", [self.args.gemmi, cif.list_path]),
                         ("gemmi PDB", [self.args.gemmi, pdb.list_path])]
        walls, peaks = self.alternate(commands)
        self.heading("row mmcif: %s of mmCIF (%.1f MB as PDB), -j 1; default mode --benzene, "
                     "-e --cyclopentane PRO" % (cif.header(), pdb.bytes / 1e6))
        print("  -e -l report the same for both forms: %s" % ("yes" if texts[0] == texts[1] else "NO"))
        width = 17
        print("  %-*s %10s %10s %14s %14s %10s" % (width, "command", "median s", "fastest s",
                                                  "records/s med", "records/s fast", "peak KB"))
        for label, _ in commands:
            m, f = statistics.median(walls[label]), min(walls[label])
            print("  %-*s %10.4f %10.4f %14.0f %14.0f %10d"
                  % (width, label, m, f, cif.records / m, cif.records / f, peaks[label]))
        # records/s of a over b is b's time over a's.
        self.ratio("mmCIF / PDB records/s, default mode", walls, "ringconf PDB", "ringconf mmCIF",
                   ">= 0.5")
        self.ratio("mmCIF / PDB records/s, -e", walls, "ringconf -e PDB", "ringconf -e mmCIF",
                   ">= 0.5")
        if self.args.gemmi:
            self.ratio("ringconf / gemmi records/s, mmCIF", walls, "gemmi mmCIF", "ringconf mmCIF",
                       ">= 10")
            self.ratio("ringconf -e / gemmi records/s, mmCIF", walls, "gemmi mmCIF",
                       "ringconf -e mmCIF", ">= 10")
            self.ratio("ringconf / gemmi records/s, PDB", walls, "gemmi PDB", "ringconf PDB")
        else:
            print("  gemmi reader: skipped (gemmi-dev is not installed)")

    def row_threads(self):
        cpus = len(os.sched_getaffinity(0))
        for name in ("full", "ligand"):
            c = self.corpus(name)
            commands = [("ringconf -j 1", self.ringconf(c, "-j", "1")),
                        ("ringconf -j 4", self.ringconf(c, "-j", "4")),
                        ("ringconf default", self.ringconf(c)),
                        ("cat", ["cat"] + c.paths())]
            if self.args.gemmi:
                commands.append(("gemmi reader", [self.args.gemmi, c.list_path]))
            walls, peaks = self.alternate(commands)
            self.heading("row threads: %s corpus, %s (--%s), %d CPUs for the process"
                         % (name, c.header(), c.ring, cpus))
            self.table(commands, walls, peaks, c.bytes / 1e6, c.records)
            self.ratio("-j 1 / default (speed-up)", walls, "ringconf -j 1", "ringconf default",
                       ">= 8 on 15 cores")
            self.ratio("-j 1 / -j 4 (speed-up)", walls, "ringconf -j 1", "ringconf -j 4")
            for label in ("ringconf -j 1", "ringconf -j 4", "ringconf default"):
                self.ratio("%s / cat (wall time)" % label, walls, label, "cat")
            if self.args.gemmi:
                for label in ("ringconf -j 1", "ringconf default"):
                    self.ratio("gemmi / %s (wall time)" % label, walls, "gemmi reader", label)

    def peak_of(self, argv, rounds=3):
        """The largest peak KB and the fastest wall time of a few runs."""
        walls, peaks = [], []
        for _ in range(rounds):
            wall, peak = run_once(argv, os.path.join(self.scratch, "memory.out"), self.peak_path)
            walls.append(wall)
            peaks.append(peak)
        return max(peaks), min(walls)

    def row_memory(self):
        self.heading("row memory: peak resident KB (largest of 3 runs), --benzene, fastest wall s")
        print("  %-22s %-14s %10s %10s %10s %10s" % ("input", "mode", "-j 1 KB", "-j 1 s",
                                                     "default KB", "default s"))
        for name in ("mem_4mb", "mem_40mb", "mem_400mb", "mem_4mb_x16", "mem_40mb_x16"):
            c = self.corpus(name)
            rounds = 1 if "400" in name or "x16" in name else 3
            for mode, extra in (("default mode", []), ("-e", ["-e"])):
                one = self.peak_of(self.ringconf(c, "-j", "1", *extra), rounds)
                default = self.peak_of(self.ringconf(c, *extra), rounds)
                print("  %-22s %-14s %10d %10.3f %10d %10.3f"
                      % ("%s (%.0f MB)" % (name, c.bytes / 1e6), mode, one[0], one[1], default[0],
                         default[1]))
        print("  threads, -e on mem_40mb_x16 (16 files of 40 MB):")
        c = self.corpus("mem_40mb_x16")
        for jobs in ("1", "2", "4", "8", "15"):
            peak, wall = self.peak_of(self.ringconf(c, "-j", jobs, "-e"), 1)
            print("    -j %-3s %10d KB %10.3f s" % (jobs, peak, wall))
        print("  target: the 400 MB entry peaks below 20 MB (20480 KB); with -j N memory grows "
              "with N, not with file size")
        one = self.corpus("kept_1")
        many = self.corpus("kept_100k")
        print("  kept lines, -l, one small file listed once and 100,000 times:")
        for jobs in ("1", None):
            extra = ["-l"] + (["-j", jobs] if jobs else [])
            p1, _ = self.peak_of(self.ringconf(one, *extra), 3)
            p100k, wall = self.peak_of(self.ringconf(many, *extra), 3)
            print("    %-10s once %8d KB, 100,000 times %8d KB (%.3f s): %.0f bytes per kept line"
                  % ("-j 1" if jobs else "default", p1, p100k, wall, (p100k - p1) * 1024.0 / 1e5))

    def count_instructions(self, argv):
        """Instructions of one run: perf stat where the machine exposes the
        counter, else valgrind's callgrind. Returns (count, tool) or None."""
        if shutil.which("perf"):
            done = subprocess.run(["perf", "stat", "-x,", "-e", "instructions:u"] + argv,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            for line in done.stderr.splitlines():
                fields = line.split(",")
                if len(fields) > 2 and "instructions" in fields[2] and fields[0].isdigit():
                    return int(fields[0]), "perf stat"
        if shutil.which("valgrind"):
            done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                                  + argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            found = re.search(r"Collected\s*:\s*(\d+)", done.stderr)
            if found:
                return int(found.group(1)), "callgrind"
        return None

    def row_instructions(self):
        self.heading("row instructions: instructions per ATOM/HETATM record of one entry")
        builds = [("current", self.args.ringconf, ["-j", "1"])]
        if self.args.baseline:
            builds.append(("baseline", self.args.baseline, []))
        else:
            print("  baseline: skipped (give --baseline OLD_RINGCONF)")
        for name, ring in (("full", "benzene"), ("ligand", "cyclohexane")):
            c = self.corpus(name)
            entry = max(c.paths(), key=os.path.getsize)
            one = os.path.join(self.scratch, "one_%s.txt" % name)
            with open(one, "w") as handle:
                handle.write(entry + "\n")
            with open(entry, "rb") as handle:
                records = sum(1 for line in handle if line.startswith((b"ATOM  ", b"HETATM")))
            print("  %s entry %s: %.1f MB, %d records" % (name, os.path.basename(entry),
                                                         os.path.getsize(entry) / 1e6, records))
            runs = []
            for label, binary, extra in builds:
                runs.append(("%s --%s" % (label, ring),
                             [binary, "--" + ring, "-i", one, "-n", c.names] + extra))
            runs.append(("current -e --cyclopentane",
                         [self.args.ringconf, "--cyclopentane", "-e", "-i", one, "-n",
                          os.path.join(self.corpus_dir, "names_cyclopentane.txt"), "-j", "1"]))
            for label, argv in runs:
                counted = self.count_instructions(argv)
                if counted is None:
                    print("    %-30s skipped (neither perf counters nor valgrind here)" % label)
                    continue
                print("    %-30s %14d instructions %8.1f per record (%s)"
                      % (label, counted[0], counted[0] / records, counted[1]))

    def row_detect(self):
        help_text = subprocess.run([self.args.ringconf, "--help"], stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True).stdout
        if "--detect" not in help_text:
            print("\nrow detect: skipped (ringconf --help does not list --detect)")
            return
        c = self.corpus("full")
        detect = [self.args.ringconf, "--cyclopentane", "--detect", "-e", "-i", c.list_path,
                  "-j", "1"]
        if run_once(detect, os.devnull, self.peak_path, check=False)[0] is None:
            print("\nrow detect: skipped (%s refused: %s)"
                  % (" ".join(detect[1:]), subprocess.run(detect, stdout=subprocess.DEVNULL,
                     stderr=subprocess.PIPE, text=True).stderr.strip()[:300]))
            return
        # The name list of the rings detection finds here, one five-ring per
        # residue name (a name list gives a residue one ring): the same
        # rings, but for three of the four five-rings of BEG.
        found_names = os.path.join(self.corpus_dir, "names_found_cyclopentane.txt")
        with open(found_names, "w") as handle:
            handle.write("".join(line + "\n" for line in FOUND_FIVE_RINGS))
        found = [self.args.ringconf, "--cyclopentane", "-e", "-i", c.list_path, "-n",
                 found_names, "-j", "1"]
        commands = [("-e, name list", self.ringconf(c, "-j", "1", "-e", ring="cyclopentane")),
                    ("-e, found rings", found),
                    ("--detect -e", detect)]
        walls, peaks = self.alternate(commands)
        self.heading("row detect: full-entry corpus, %s (--cyclopentane, -j 1; name list PRO, "
                     "and a list of the rings detection finds)" % c.header())
        self.table(commands, walls, peaks, c.bytes / 1e6, c.records)
        self.ratio("--detect / name list (wall time)", walls, "--detect -e", "-e, name list",
                   "<= 2.00")
        self.ratio("--detect / found-ring list (wall)", walls, "--detect -e", "-e, found rings",
                   "<= 2.00")

    def row_sizes(self):
        c = self.corpus("full")
        base = [self.args.ringconf, "--detect", "-i", c.list_path, "-j", "1"]
        commands = [("--cyclopentane -d", base + ["--cyclopentane"]),
                    ("--cyclohexane -d", base + ["--cyclohexane"]),
                    ("-d (every size)", base)]
        walls, peaks = self.alternate(commands)
        self.heading("row sizes: full-entry corpus, %s (-j 1, no name list)" % c.header())
        self.table(commands, walls, peaks, c.bytes / 1e6, c.records)
        # Against the slower of the two single-size runs.
        for kind, pick in (("median", statistics.median), ("fastest", min)):
            slower = max(pick(walls["--cyclopentane -d"]), pick(walls["--cyclohexane -d"]))
            print("  %-40s %s %6.2f  (target <= 1.30)"
                  % ("every size / slower single size:", kind, pick(walls["-d (every size)"]) / slower))


    def row_bounds(self):
        self.heading("row bounds: --detect on the 400 MB entry; name lists of many variants")
        entry = self.corpus("mem_400mb")
        source = entry.paths()[0]
        flat = os.path.join(self.scratch, "mem_400mb_without_models.pdb")
        if not os.path.exists(flat) or os.path.getmtime(flat) < os.path.getmtime(source):
            with open(source, "rb") as src, open(flat, "wb") as dst:
                for line in src:
                    if not line.startswith((b"MODEL ", b"ENDMDL")):
                        dst.write(line)
        small = os.path.join(self.args.ringconf_examples, "pdb", "small02.pdb")
        builds = [("current", self.args.ringconf)]
        if self.args.baseline:
            builds.append(("baseline", self.args.baseline))
        print("  %-10s %-24s %10s %10s %10s %12s" % ("build", "input", "peak KB", "fastest s",
                                                     "rows", "bytes/row"))
        for label, binary in builds:
            base = 0
            for name, path in (("one small file", small), ("with MODEL", source),
                               ("without MODEL", flat)):
                one = os.path.join(self.scratch, "bounds_one.txt")
                with open(one, "w") as handle:
                    handle.write(path + "\n")
                argv = [binary, "--benzene", "-d", "-i", one, "-f", "tsv"]
                out = os.path.join(self.scratch, "bounds.out")
                wall, peak = run_once(argv, out, self.peak_path, check=False, timeout=120)
                if wall is None:
                    print("  %-10s %-24s %s" % (label, name, "no end within 120 s (stopped), "
                                                "or failed"))
                    continue
                if name != "one small file":
                    for _ in range(2):
                        again, again_peak = run_once(argv, out, self.peak_path, check=False,
                                                     timeout=120)
                        if again is None:
                            break
                        wall, peak = min(wall, again), max(peak, again_peak)
                with open(out, "rb") as handle:
                    rows = sum(1 for _ in handle) - 1
                if name == "one small file":
                    base = peak
                    print("  %-10s %-24s %10d %10.3f %10d" % (label, name, peak, wall, rows))
                    continue
                # Bytes per row only where the rows are many enough to tell.
                per_row = ("%12.0f" % ((peak - base) * 1024.0 / rows) if rows >= 1000
                           else "%12s" % "-")
                print("  %-10s %-24s %10d %10.3f %10d %s" % (label, name, peak, wall, rows,
                                                             per_row))
        print("  target: the 400 MB entry below 64 MB plus ~200 bytes per row, linear time")
        for variants in (10000, 100000):
            names = os.path.join(self.scratch, "names_%d_variants.txt" % variants)
            with open(names, "w") as handle:
                for v in range(variants):
                    handle.write("LIG " + " ".join("P%d_%d" % (p, v) for p in range(6)) + "\n")
            one = os.path.join(self.scratch, "bounds_one.txt")
            with open(one, "w") as handle:
                handle.write(small + "\n")
            for label, binary in builds:
                argv = [binary, "--benzene", "-i", one, "-n", names, "-s"]
                best = None
                for _ in range(3):
                    wall, peak = run_once(argv, os.devnull, self.peak_path, check=False,
                                          timeout=120)
                    if wall is None:
                        break
                    best = wall if best is None else min(best, wall)
                if best is None:
                    print("  name list of %6d variants, %-8s: no end within 120 s (stopped)"
                          % (variants, label))
                else:
                    print("  name list of %6d variants, %-8s: %8.3f s, %8d KB"
                          % (variants, label, best, peak))
        print("  target: 100,000 variants well under a second")

    def row_archive(self):
        igzip = shutil.which("igzip")
        if not Corpus.exists(self.corpus_dir, "full_cif") or igzip is None:
            print("\nrow archive: skipped (%s)" % ("no mmCIF corpus" if igzip else
                                                 "no igzip: install the Debian package isal"))
            return
        cif = self.corpus("full_cif")
        pdb = self.corpus("full_cif_pdb")
        folder = os.path.join(self.corpus_dir, "archive")
        os.makedirs(folder, exist_ok=True)
        lists = {}
        for c in (cif, pdb):
            packed = []
            for path in c.paths():
                target = os.path.join(folder, os.path.basename(path) + ".gz")
                if not os.path.isfile(target):
                    with open(target + ".part", "wb") as handle:
                        subprocess.run(["gzip", "-6", "-c", path], stdout=handle, check=True)
                    os.replace(target + ".part", target)
                packed.append(target)
            lists[c.name] = os.path.join(folder, c.name + "_gz.txt")
            with open(lists[c.name], "w") as handle:
                handle.write("".join(p + "\n" for p in packed))
        files = {name: read_list(path) for name, path in lists.items()}
        cpus = len(os.sched_getaffinity(0))
        names = os.path.join(self.corpus_dir, "names_benzene.txt")

        def run(list_path, *extra):
            return [self.args.ringconf, "--benzene", "-i", list_path, "-n", names] + list(extra)

        def inflate(paths):
            return ["sh", "-c", 'exec "$0" -dc "$@" > /dev/null', igzip] + paths

        def inflate_shards(paths):
            # One igzip -dc per processor, each on a shard of the files.
            per = (len(paths) + cpus - 1) // cpus
            script = 'printf "%%s\\n" "$@" | xargs -P %d -n %d "$0" -dc > /dev/null' % (cpus, per)
            return ["sh", "-c", script, igzip] + paths

        pdb_gz, cif_gz = lists["full_cif_pdb"], lists["full_cif"]
        commands = [("ringconf -j 1 .pdb.gz", run(pdb_gz, "-j", "1")),
                    ("igzip -dc .pdb.gz", inflate(files["full_cif_pdb"])),
                    ("ringconf -j 1 .cif.gz", run(cif_gz, "-j", "1")),
                    ("ringconf -j 1 -d .cif.gz", run(cif_gz, "-j", "1", "-d")),
                    ("igzip -dc .cif.gz", inflate(files["full_cif"])),
                    ("ringconf -d .cif.gz", run(cif_gz, "-d")),
                    ("igzip -dc per cpu .cif.gz", inflate_shards(files["full_cif"])),
                    ("ringconf -j 1 mmCIF", run(cif.list_path, "-j", "1")),
                    ("ringconf -j 1 -d mmCIF", run(cif.list_path, "-j", "1", "-d")),
                    ("ringconf -j 1 PDB", run(pdb.list_path, "-j", "1"))]
        walls, peaks = self.alternate(commands)
        self.heading("row archive: %s of mmCIF, the same entries as PDB (%.1f MB); --benzene "
                     "with its name list, -d adds detection" % (cif.header(), pdb.bytes / 1e6))
        self.table(commands, walls, peaks, cif.bytes / 1e6, cif.records)
        self.ratio(".pdb.gz -j 1 / igzip -dc", walls, "ringconf -j 1 .pdb.gz", "igzip -dc .pdb.gz",
                   "<= 1.6")
        self.ratio(".cif.gz -j 1 / igzip -dc", walls, "ringconf -j 1 .cif.gz", "igzip -dc .cif.gz",
                   "<= 2.0")
        self.ratio(".cif.gz -j 1 -d / igzip -dc", walls, "ringconf -j 1 -d .cif.gz",
                   "igzip -dc .cif.gz", "<= 3.0")
        self.ratio(".cif.gz -d, %d cpus / igzip per cpu" % cpus, walls, "ringconf -d .cif.gz",
                   "igzip -dc per cpu .cif.gz", "<= 2.5")
        self.ratio("plain mmCIF -d / default", walls, "ringconf -j 1 -d mmCIF",
                   "ringconf -j 1 mmCIF", "<= 2.0")
        # records/s of a over b is b's time over a's.
        self.ratio("mmCIF / PDB records/s", walls, "ringconf -j 1 PDB", "ringconf -j 1 mmCIF",
                   ">= 0.5")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ringconf")
    parser.add_argument("corpus")
    parser.add_argument("--gemmi", default=None)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--ringconf-examples", dest="ringconf_examples",
                        default=os.path.join(os.path.dirname(os.path.dirname(
                            os.path.abspath(__file__))), "examples"))
    parser.add_argument("--corpora", default="real,full,ligand,single")
    parser.add_argument("--rows", default="corpora",
                        help="comma-separated subset of %s, or all" % ",".join(ROWS))
    parser.add_argument("--baseline", default=None,
                        help="an older ringconf build for the instructions row")
    args = parser.parse_args()
    rows = ROWS if args.rows == "all" else args.rows.split(",")
    unknown = [r for r in rows if r not in ROWS]
    if unknown:
        sys.exit("unknown rows: %s (choose from %s)" % (",".join(unknown), ",".join(ROWS)))

    bench = Bench(args)
    print("machine: %d cores (nproc), %d runs per command" % (os.cpu_count() or 0, args.runs))
    for row in rows:
        getattr(bench, "row_" + row)()
        sys.stdout.flush()


if __name__ == "__main__":
    main()
