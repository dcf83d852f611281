#!/usr/bin/env bash
# Times ringconf on gzip-compressed PDB files against plain decompression of
# the same files with zcat, and ringconf on the plain files for reference.
#
# Usage: bench/run_gzip_bench.sh [RINGCONF_BINARY] [RUNS]
#   RINGCONF_BINARY  default: build/ringconf (build it first)
#   RUNS             timed runs of each command, default 9
#
# The corpus: entries of 0.1 to 4 MB, each a benzene ligand from
# examples/pdb followed by many shifted copies of the amino-acid residues of
# examples/pdb (serial numbers, residue numbers and coordinates changed per
# copy, so the files compress like real entries), gzip-compressed with
# gzip -6. The commands are run alternately; the median wall time of each is
# printed, with the peak resident memory of ringconf on either form.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=${1:-build/ringconf}
runs=${2:-9}
[ -x "$binary" ] || { echo "no ringconf binary at $binary (build it first)" >&2; exit 1; }
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Residue records whose atom names are not ring atoms of the ligand.
cat examples/pdb/1a8o_PRO_A207.pdb examples/pdb/2n0n_PHE_A6.pdb examples/pdb/1tii_TRP_D47.pdb \
    examples/pdb/1tii_TYR_D26.pdb examples/pdb/2n0n_HIS_A1.pdb | grep -E '^(ATOM  |HETATM)' \
    > "$work/residues.pdb"
ligand=examples/pdb/4i23_1C9.pdb
echo "1C9 C1 C2 C3 C4 C5 C6" > "$work/names.txt"

mkdir "$work/plain" "$work/gz"
count=40
: > "$work/plain.txt"
: > "$work/gz.txt"
for i in $(seq 1 $count); do
    # Sizes grow geometrically from 0.1 MB to 4 MB.
    bytes=$(awk -v i="$i" -v n="$count" 'BEGIN { printf "%d", 100000 * exp(log(40) * (i - 1) / (n - 1)) }')
    name=entry_$i.pdb
    awk -v limit="$bytes" -v seed="$i" '
        FNR == NR { residue[++lines] = $0; next }
        { print; written += length($0) + 1 }
        END {
            srand(seed)
            serial = 100
            for (copy = 0; written < limit; ++copy) {
                dx = rand() * 80 - 40; dy = rand() * 80 - 40; dz = rand() * 80 - 40
                for (k = 1; k <= lines && written < limit; ++k) {
                    r = residue[k]
                    x = substr(r, 31, 8) + dx; y = substr(r, 39, 8) + dy; z = substr(r, 47, 8) + dz
                    line = sprintf("%s%5d%s%4d%s%8.3f%8.3f%8.3f%s", substr(r, 1, 6), serial % 100000,
                                   substr(r, 12, 11), copy % 10000, substr(r, 27, 4), x, y, z,
                                   substr(r, 55))
                    print line
                    written += length(line) + 1
                    ++serial
                }
            }
        }' "$work/residues.pdb" "$ligand" > "$work/plain/$name"
    gzip -6 -c "$work/plain/$name" > "$work/gz/$name.gz"
    echo "$work/plain/$name" >> "$work/plain.txt"
    echo "$work/gz/$name.gz" >> "$work/gz.txt"
done

plain_size=$(cat "$work"/plain/*.pdb | wc -c)
gz_size=$(cat "$work"/gz/*.gz | wc -c)
mapfile -t gz_files < "$work/gz.txt"

# Checks that the corpus is analysed, and that both forms give one report.
"$binary" --benzene -i "$work/plain.txt" -n "$work/names.txt" -s > "$work/plain.out" 2>&1
"$binary" --benzene -i "$work/gz.txt" -n "$work/names.txt" -s > "$work/gz.out" 2>&1
cmp -s "$work/plain.out" "$work/gz.out" || { echo "reports differ" >&2; diff "$work/plain.out" "$work/gz.out" >&2; exit 1; }
grep -q "TOTAL: *$count" "$work/gz.out" || { echo "corpus not analysed:" >&2; cat "$work/gz.out" >&2; exit 1; }

now() { date +%s%N; }
time_ringconf_gz() {
    local t0; t0=$(now)
    "$binary" --benzene -s -i "$work/gz.txt" -n "$work/names.txt" > /dev/null 2>&1
    echo $(( $(now) - t0 ))
}
time_zcat() {
    local t0; t0=$(now)
    zcat "${gz_files[@]}" > /dev/null
    echo $(( $(now) - t0 ))
}
time_ringconf_plain() {
    local t0; t0=$(now)
    "$binary" --benzene -s -i "$work/plain.txt" -n "$work/names.txt" > /dev/null 2>&1
    echo $(( $(now) - t0 ))
}

# One untimed round warms the page cache.
time_ringconf_gz > /dev/null; time_zcat > /dev/null; time_ringconf_plain > /dev/null
gz_times=(); zcat_times=(); plain_times=()
for _ in $(seq 1 "$runs"); do
    gz_times+=("$(time_ringconf_gz)")
    zcat_times+=("$(time_zcat)")
    plain_times+=("$(time_ringconf_plain)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
gz_median=$(median "${gz_times[@]}")
zcat_median=$(median "${zcat_times[@]}")
plain_median=$(median "${plain_times[@]}")

peak() {
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f %M "$binary" --benzene -s -i "$1" -n "$work/names.txt" 2>&1 > /dev/null | tail -1
    else
        echo -
    fi
}

ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }
echo "corpus: $count entries, $((plain_size / 1024)) KiB plain, $((gz_size / 1024)) KiB gzip; median of $runs runs"
printf '%-28s %10s ms\n' "ringconf on .gz files" "$(ms "$gz_median")"
printf '%-28s %10s ms\n' "zcat of the .gz files" "$(ms "$zcat_median")"
printf '%-28s %10s ms\n' "ringconf on plain files" "$(ms "$plain_median")"
awk -v a="$gz_median" -v b="$zcat_median" 'BEGIN { printf "ringconf .gz / zcat: %.2f (target at most 1.50)\n", a / b }'
echo "ringconf peak resident memory: $(peak "$work/gz.txt") KiB on .gz files, $(peak "$work/plain.txt") KiB on plain files"
