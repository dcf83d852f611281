#!/usr/bin/env python3
"""Builds the whole-process benchmark corpus from the real example structures.

Usage: make_corpus.py SOURCE_DIR OUT_DIR [--scale S] [--entry PDB_GZ]

SOURCE_DIR holds the real PDB files (examples/pdb). Into OUT_DIR it writes
three corpora, each as an input list (absolute paths) and a name list:

  real     the real files themselves, the list repeated so that per-file
           costs (opening, small files) show;
  full     full-entry-sized files of 0.1 to 4 MB: header lines, several
           models, many residues copied from the real files, shifted in space,
           renumbered and kept in the 80-column record layout; the first
           record is a protein residue, as in a deposited entry;
  ligand   ligand-first files: a ring ligand's records first, then many
           protein residues, so that the ring assignment walks every record
           and the classification runs.

  full_cif the full entries converted to mmCIF with the `gemmi` program
           (skipped with a message when it is not installed; a file it
           cannot convert is left out with a message), and full_cif_pdb,
           the PDB files of the same entries;

  damaged  copies of ligand-first entries in which records are damaged at
           random (fields blanked, cut short, odd numbers, stray signs and
           exponents, carriage returns), for checking that two builds print
           the same bytes (bench/compare_outputs.sh); not timed.

For the memory bound it writes entries of about 4, 40 and 400 MB made by
repeating the models of one real entry (--entry, default the 2BEG file in
bench/data) with running model numbers (mem_4mb, mem_40mb, mem_400mb, each
listed once, and mem_4mb_x16, mem_40mb_x16, the file listed 16 times for the
thread counts), and the list kept_100k: one small example file listed
100,000 times (kept_1: listed once).

For each corpus it also writes CORPUS.stats (bytes, record count and file
count of the listed files, in list order with repetitions counted) and
CORPUS_x10.txt, the same list repeated ten times.

The output is deterministic for a given scale.
"""

import argparse
import concurrent.futures
import gzip
import os
import random
import shutil
import subprocess
import sys

RECORD_PREFIXES = ("ATOM  ", "HETATM")

NAMES = {
    "benzene": [
        "BEG C01 C02 C03 C04 C05 C06",
        "BEG C1 C2 C3 C4 C5 C6",
        "1C9 C1 C2 C3 C4 C5 C6",
        "JVE C16 C17 C19 C22 C21 C18",
        "336 C17 C29 C30 N32 C39 C41",
        "PHE CG CD1 CE1 CZ CE2 CD2",
        "TYR CG CD1 CE1 CZ CE2 CD2",
        "TRP CD2 CE2 CZ2 CH2 CZ3 CE3",
        "478 C8 C9 C11 C13 C12 C10",
        "PH8 CG CD1 CE1 CZ CE2 CD2",
    ],
    "cyclohexane": [
        "JVE C8 N9 C10 C11 C13 C12",
        "336 C1 N12 C9 C6 C4 C13",
        "NAG C1 C2 C3 C4 C5 O5",
        "FX0 C10 C03 C01 C02 C04 C09",
    ],
    # Every proline of an entry, for the every-residue rows.
    "cyclopentane": [
        "PRO N CA CB CG CD",
    ],
}

# Ligand files whose records come first in a ligand-first file, with the
# name list run that analyses them.
LIGANDS = ["7ddo_NAG_A902.pdb", "7ddo_NAG_C601.pdb", "7cfn_FX0_R401.pdb", "4uzh_JVE.pdb"]

PROTEIN = {"ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU", "GLY", "HIS", "ILE", "LEU",
           "LYS", "MET", "PHE", "PRO", "SER", "THR", "TRP", "TYR", "VAL"}


def read_records(path):
    with open(path, "r", encoding="latin-1") as handle:
        return [line.rstrip("\n") for line in handle if line.startswith(RECORD_PREFIXES)]


def residues_of(records):
    """Groups consecutive records by residue (name, chain, number, insertion)."""
    groups = []
    key = None
    for line in records:
        line = line.ljust(80)
        k = (line[17:20], line[21], line[22:27])
        if k != key:
            groups.append([])
            key = k
        groups[-1].append(line)
    return groups


def tail_columns(line):
    """Columns 55-80; old-style segment and line-number columns (73-80) are
    replaced by the element, as a current entry has them."""
    element = line[76:78].strip()
    charge = line[78:80].strip()
    if element.isalpha() and (charge == "" or (len(charge) == 2 and charge[0].isdigit()
                                               and charge[1] in "+-")):
        return line[54:80]
    name = line[12:16].strip().lstrip("0123456789")
    return line[54:72] + "    " + ("%2s" % name[:1]) + "  "


def record(line, serial, chain, resseq, shift):
    """The record with a new serial, chain, residue number and shifted position."""
    x = float(line[30:38]) + shift[0]
    y = float(line[38:46]) + shift[1]
    z = float(line[46:54]) + shift[2]
    text = "%-6s%5d%s%s%4d%s   %8.3f%8.3f%8.3f%s" % (
        line[0:6], serial % 100000, line[11:21], chain, resseq % 10000, line[26],
        x, y, z, tail_columns(line))
    return text[:80]


HEADER = [
    "HEADER    SYNTHETIC BENCHMARK ENTRY                       01-JAN-00   0XXX              ",
    "TITLE     RESIDUES COPIED FROM REAL STRUCTURES, SHIFTED AND RENUMBERED                  ",
    "REMARK   2 RESOLUTION.    2.00 ANGSTROMS.                                               ",
    "CRYST1  100.000  100.000  100.000  90.00  90.00  90.00 P 1           1                  ",
]


def write_entry(path, first, residues, target_bytes, models, rng):
    """Writes one entry of about target_bytes: `first` records, then residues."""
    lines = list(HEADER)
    per_model = max(1, int(target_bytes / 81 / models))
    serial = 1
    for model in range(1, models + 1):
        if models > 1:
            lines.append("MODEL     %4d                                                                  " % model)
        count = 0
        resseq = 1
        chain_index = 0
        if model == 1 and first:
            for line in first:
                # Old-style columns 73-80 give way to the element here too.
                line = line.ljust(80)
                lines.append((line[:54] + tail_columns(line))[:80])
                count += 1
        while count < per_model:
            group = residues[rng.randrange(len(residues))]
            shift = (rng.uniform(-40, 40), rng.uniform(-40, 40), rng.uniform(-40, 40))
            chain = "ABCDEFGH"[chain_index]
            for line in group:
                lines.append(record(line, serial, chain, resseq, shift))
                serial += 1
                count += 1
            resseq += 1
            if resseq > 9999:
                resseq = 1
                chain_index = (chain_index + 1) % 8
        lines.append("TER                                                                             ")
        if models > 1:
            lines.append("ENDMDL                                                                          ")
    lines.append("END                                                                             ")
    with open(path, "w", encoding="latin-1") as handle:
        handle.write("\n".join(lines))
        handle.write("\n")


ODD_TEXTS = ["", " ", "e", "E", "e5", "E-3", "e+", ".", "-", "+", "-.", "1.", "0x1", "nan", "inf",
             "0000.123", "99999999999999999999", "123456789012345678901234", "1.2.3", "\t",
             "1e400", "-1e400", "12345678901234567", "9007199254740993", "2147483648",
             "-2147483649", "abc", "-0.000", "+12.5", "5.", "00000000000000000001"]


def damage(source, path, rng, keep=3000):
    """The first `keep` lines of source with most records damaged at random."""
    with open(source, "r", encoding="latin-1") as handle:
        lines = [line.rstrip("\n") for _, line in zip(range(keep), handle)]
    out = []
    for line in lines:
        if line.startswith(RECORD_PREFIXES) and rng.random() < 0.5:
            line = line.ljust(80)
            for _ in range(rng.randint(1, 3)):
                kind = rng.random()
                a = rng.randint(0, 79)
                if kind < 0.5:
                    line = line[:a] + rng.choice(ODD_TEXTS) + line[min(80, a + rng.randint(1, 10)):]
                elif kind < 0.7:
                    line = line[:a] + " " * rng.randint(1, 8) + line[a + rng.randint(1, 8):]
                elif kind < 0.8:
                    line = line[:rng.randint(0, 90)]
                else:
                    line = line[:a] + rng.choice("0123456789-+. eE") + line[a + 1:]
        out.append(line + ("\r" if rng.random() < 0.02 else ""))
    with open(path, "w", encoding="latin-1") as handle:
        handle.write("\n".join(out) + "\n")


def sizes(count, low, high, rng):
    """Sizes spread evenly on a log scale from low to high, shuffled."""
    if count == 1:
        return [high]
    out = [low * (high / low) ** (i / (count - 1)) for i in range(count)]
    rng.shuffle(out)
    return out


def stats(paths):
    total_bytes = 0
    total_records = 0
    cache = {}
    for path in paths:
        if not os.path.isfile(path):
            continue
        if path not in cache:
            with open(path, "rb") as handle:
                data = handle.read()
            records = sum(1 for line in data.split(b"\n")
                          if line.startswith(b"ATOM  ") or line.startswith(b"HETATM"))
            cache[path] = (len(data), records)
        total_bytes += cache[path][0]
        total_records += cache[path][1]
    return total_bytes, total_records, len(paths)


def write_corpus(out_dir, name, paths, ring, records_from=None, x10=True):
    """The lists, ring and stats of one corpus; records_from names the PDB
    files whose records count for paths (the mmCIF copies of entries)."""
    with open(os.path.join(out_dir, name + ".txt"), "w") as handle:
        handle.write("".join(p + "\n" for p in paths))
    if x10:
        with open(os.path.join(out_dir, name + "_x10.txt"), "w") as handle:
            handle.write("".join(p + "\n" for p in paths) * 10)
    with open(os.path.join(out_dir, name + ".ring"), "w") as handle:
        handle.write(ring + "\n")
    total_bytes, total_records, files = stats(paths)
    if records_from is not None:
        total_records = stats(records_from)[1]
    with open(os.path.join(out_dir, name + ".stats"), "w") as handle:
        handle.write("%d %d %d\n" % (total_bytes, total_records, files))


def convert_to_mmcif(pdb_paths):
    """mmCIF copies of pdb_paths made with the gemmi program, in parallel;
    returns the pairs (pdb, cif) it converted."""
    gemmi = shutil.which("gemmi")
    if gemmi is None:
        print("mmCIF corpus: skipped (install the Debian package gemmi to make it)")
        return []

    def convert(pdb):
        cif = pdb[:-len(".pdb")] + ".cif"
        done = subprocess.run([gemmi, "convert", pdb, cif], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
        if done.returncode != 0 or not os.path.isfile(cif):
            print("mmCIF corpus: %s left out, gemmi could not convert it: %s"
                  % (pdb, done.stderr.strip()))
            return None
        return pdb, cif

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        return [pair for pair in pool.map(convert, pdb_paths) if pair is not None]


def write_repeated_entry(path, entry_lines, target_bytes):
    """An entry of about target_bytes: the header of entry_lines, then its
    models repeated with running model numbers, then END."""
    header = []
    models = []
    inside = False
    for line in entry_lines:
        if line.startswith("MODEL "):
            models.append([])
            inside = True
        elif inside:
            models[-1].append(line)
            inside = not line.startswith("ENDMDL")
        elif not models and not line.startswith(RECORD_PREFIXES + ("TER", "END")):
            header.append(line)
    if not models:  # one model without MODEL records
        models = [[l for l in entry_lines if l.startswith(RECORD_PREFIXES + ("TER",))]
                  + ["ENDMDL"]]
    bodies = ["".join(l + "\n" for l in m) for m in models]
    written = 0
    number = 0
    with open(path, "w", encoding="latin-1") as handle:
        for line in header:
            handle.write(line + "\n")
        while written < target_bytes:
            body = bodies[number % len(bodies)]
            number += 1
            handle.write("MODEL     %4d" % (number % 10000) + " " * 66 + "\n")
            handle.write(body)
            written += len(body) + 81
        handle.write("END" + " " * 77 + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("out")
    parser.add_argument("--scale", type=float, default=1.0,
                        help="multiplies the number of generated files (default 1)")
    parser.add_argument("--entry", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                        "data", "2BEG.pdb.gz"),
                        help="the real entry (gzip PDB) whose models the memory entries repeat")
    args = parser.parse_args()

    rng = random.Random(20240601)
    source = os.path.abspath(args.source)
    out_dir = os.path.abspath(args.out)
    os.makedirs(out_dir, exist_ok=True)
    for ring, lines in NAMES.items():
        with open(os.path.join(out_dir, "names_" + ring + ".txt"), "w") as handle:
            handle.write("".join(line + "\n" for line in lines))

    real = sorted(os.path.join(source, f) for f in os.listdir(source) if f.endswith(".pdb"))
    if not real:
        sys.exit("no .pdb files in " + source)

    # Residue pools: every residue of every real file, and the protein
    # residues alone (the filler of ligand-first files).
    all_residues = []
    for path in real:
        all_residues.extend(residues_of(read_records(path)))
    protein = [g for g in all_residues if g[0][17:20] in PROTEIN]

    entries_dir = os.path.join(out_dir, "entries")
    os.makedirs(entries_dir, exist_ok=True)

    full_count = max(1, int(round(40 * args.scale)))
    full = []
    for i, size in enumerate(sizes(full_count, 0.1e6, 4.0e6, rng)):
        path = os.path.join(entries_dir, "full_%03d.pdb" % i)
        # A deposited entry starts with a protein residue.
        first = protein[rng.randrange(len(protein))]
        write_entry(path, first, all_residues, size, 1 + i % 4, rng)
        full.append(path)

    ligand_count = max(1, int(round(40 * args.scale)))
    cyclohexane_names = set()
    for line in NAMES["cyclohexane"]:
        cyclohexane_names.update(line.split()[1:])
    # Filler residues must not carry the ring atoms' names, or the ring
    # assignment would stop at a duplicate.
    filler = [g for g in protein
              if not any(r[12:16].strip() in cyclohexane_names for r in g)]
    ligand = []
    for i, size in enumerate(sizes(ligand_count, 0.1e6, 4.0e6, rng)):
        path = os.path.join(entries_dir, "ligand_%03d.pdb" % i)
        first = [r.ljust(80) for r in read_records(os.path.join(source, LIGANDS[i % len(LIGANDS)]))]
        write_entry(path, first, filler, size, 1 + i % 3, rng)
        ligand.append(path)

    write_corpus(out_dir, "real", real * 20, "benzene")
    write_corpus(out_dir, "full", full, "benzene")
    write_corpus(out_dir, "ligand", ligand, "cyclohexane")

    damaged = []
    for i in range(max(1, int(round(12 * args.scale)))):
        path = os.path.join(entries_dir, "damaged_%03d.pdb" % i)
        damage(ligand[i % len(ligand)], path, rng)
        damaged.append(path)
    write_corpus(out_dir, "damaged", damaged + ["", os.path.join(out_dir, "missing.pdb"), out_dir],
                 "cyclohexane")

    # One 4 MB entry on its own, for the memory bound of a single file.
    big = os.path.join(entries_dir, "single_4mb.pdb")
    write_entry(big, protein[0], all_residues, 4.0e6, 2, rng)
    write_corpus(out_dir, "single", [big], "benzene")

    # The mmCIF copies of the full entries, against the same entries as PDB.
    pairs = convert_to_mmcif(full)
    if pairs:
        write_corpus(out_dir, "full_cif", [c for _, c in pairs], "benzene",
                     records_from=[p for p, _ in pairs])
        write_corpus(out_dir, "full_cif_pdb", [p for p, _ in pairs], "benzene")

    # The memory bound: one real entry's models repeated up to 400 MB.
    with gzip.open(args.entry, "rt", encoding="latin-1") as handle:
        entry_lines = [line.rstrip("\n") for line in handle]
    for label, size in (("4mb", 4e6), ("40mb", 40e6), ("400mb", 400e6)):
        path = os.path.join(entries_dir, "mem_%s.pdb" % label)
        write_repeated_entry(path, entry_lines, size)
        write_corpus(out_dir, "mem_" + label, [path], "benzene")
        if label != "400mb":
            write_corpus(out_dir, "mem_%s_x16" % label, [path] * 16, "benzene")
    small = os.path.join(source, "4i23_1C9.pdb")
    write_corpus(out_dir, "kept_1", [small], "benzene")
    write_corpus(out_dir, "kept_100k", [small] * 100000, "benzene", x10=False)


if __name__ == "__main__":
    main()
