#!/usr/bin/env bash
# Checks that two ringconf builds print exactly the same bytes: standard
# output and standard error apart, both streams into one file (which shows
# where each line end flushes), and the exit status, for every corpus of
# make_corpus.py (the damaged one and the mmCIF copies included): the
# default mode with each of -a, -l and -s, and, when both builds have them,
# every residue (-e, text, TSV and JSON, both methods) and ring detection
# (-d, with and without a name list). The gzip copies of the bench's archive
# row are compared when they are there, and damaged gzip copies of ligand
# entries (cut short, one byte changed, bytes after the member), made here.
#
# Usage: bench/compare_outputs.sh OLD_RINGCONF NEW_RINGCONF CORPUS_DIR
set -uo pipefail
if [ $# -ne 3 ]; then
    sed -n '2,7p' "$0"
    exit 2
fi
old="$1"
new="$2"
corpus="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
checked=0

# Runs both builds with the same arguments and compares what they print.
compare() {
    local label="$1"
    shift
    for build in old new; do
        binary="$old"
        [ "$build" = new ] && binary="$new"
        "$binary" "$@" >"$scratch/$build.out" 2>"$scratch/$build.err"
        echo "status $?" >>"$scratch/$build.out"
        "$binary" "$@" >"$scratch/$build.both" 2>&1
    done
    for part in out err both; do
        checked=$((checked + 1))
        if ! cmp -s "$scratch/old.$part" "$scratch/new.$part"; then
            echo "DIFFERENT: $label ($part)"
            failures=$((failures + 1))
        fi
    done
}

# Whether both builds list the option in their usage text (read whole
# first: grep -q stopping early must not break the pipe of the build).
old_usage="$("$old" --help 2>&1)"
new_usage="$("$new" --help 2>&1)"
has_option() {
    grep -q -- "$1" <<<"$old_usage" && grep -q -- "$1" <<<"$new_usage"
}

# Damaged gzip copies of the first ligand entries, the same on every run.
python3 - "$corpus/ligand.txt" "$scratch" <<'PYTHON'
import gzip, random, sys
paths = [p for p in open(sys.argv[1]).read().split("\n") if p][:6]
out = []
rng = random.Random(26)
for i, path in enumerate(paths):
    packed = gzip.compress(open(path, "rb").read(), 6, mtime=0)
    for j in range(8):
        data = bytearray(packed)
        kind = j % 4
        if kind == 0:
            data = data[:rng.randrange(10, len(data))]
        elif kind == 1:
            at = rng.randrange(10, len(data))
            data[at] ^= rng.randrange(1, 256)
        elif kind == 2:
            data += b"trailing bytes\n"
        else:
            data += data[:rng.randrange(2, len(data))]
        name = "%s/damaged_%d_%d.pdb.gz" % (sys.argv[2], i, j)
        open(name, "wb").write(data)
        out.append(name)
open(sys.argv[2] + "/damaged_gz.txt", "w").write("".join(p + "\n" for p in out))
PYTHON
cp "$corpus/ligand.ring" "$scratch/damaged_gz.ring"

for list in "$corpus"/{real,full,ligand,damaged,full_cif}.txt "$scratch/damaged_gz.txt" \
    "$corpus"/archive/full_cif_gz.txt "$corpus"/archive/full_cif_pdb_gz.txt; do
    [ -f "$list" ] || continue
    name="$(basename "$list" .txt)"
    ring_file="${list%.txt}.ring"
    [ -f "$ring_file" ] || ring_file="$corpus/full_cif.ring"
    ring="$(cat "$ring_file")"
    names="$corpus/names_$ring.txt"
    for mode in -a -l -s; do
        compare "$name $mode" --"$ring" -i "$list" -n "$names" "$mode"
    done
    if has_option --every-residue; then
        for other in cyclopentane cyclohexane benzene; do
            compare "$name -e --$other" --"$other" -e -i "$list" -n "$corpus/names_$other.txt"
        done
        compare "$name -e tsv" --"$ring" -e --format=tsv -i "$list" -n "$names"
        compare "$name -e json cremer-pople" --"$ring" -e --format=json \
            --method=cremer-pople -i "$list" -n "$names"
    fi
    if has_option --detect; then
        for other in cyclopentane cyclohexane benzene; do
            compare "$name -d --$other" --"$other" -d -i "$list"
        done
        compare "$name -d tsv with names" --"$ring" -d --format=tsv -i "$list" -n "$names"
    fi
done
echo "$checked comparisons, $failures different"
[ "$failures" -eq 0 ]
