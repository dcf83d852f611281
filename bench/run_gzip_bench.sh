#!/usr/bin/env bash
# Times ringconf on gzip-compressed PDB files against plain decompression of
# the same files with igzip -dc (ISA-L, which ringconf inflates with), zcat
# and pigz -dc, and ringconf on the plain files for
# reference; then decompression alone with zlib (streaming, as ringconf
# reads) against libdeflate (whole file in memory) through
# bench/inflate_compare.cpp.
#
# Usage: bench/run_gzip_bench.sh [RINGCONF_BINARY] [RUNS]
#   RINGCONF_BINARY  default: build/ringconf (build it first)
#   RUNS             timed runs of each command, default 9
#
# The corpus: entries of 0.1 to 4 MB, each a benzene ligand from
# examples/pdb followed by many shifted copies of the amino-acid residues of
# examples/pdb (serial numbers, residue numbers and coordinates changed per
# copy, so the files compress like real entries), gzip-compressed with
# gzip -6. The commands are run alternately; the median and the fastest wall
# time of each are printed, with the peak resident memory of ringconf on
# either form. ringconf runs with its default thread count and with -j 1.
# pigz (Debian package pigz) and libdeflate (libdeflate-dev) are optional:
# without them their rows are skipped with a message.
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
# Wall nanoseconds of one run of the command, output discarded.
time_command() {
    local t0; t0=$(now)
    "$@" > /dev/null 2>&1
    echo $(( $(now) - t0 ))
}

labels=("ringconf on .gz files" "ringconf -j 1 on .gz files" "zcat of the .gz files")
commands=("$binary --benzene -s -i $work/gz.txt -n $work/names.txt"
          "$binary --benzene -s -j 1 -i $work/gz.txt -n $work/names.txt"
          "zcat ${gz_files[*]}")
if command -v igzip > /dev/null 2>&1; then
    labels+=("igzip -dc of the .gz files")
    commands+=("igzip -dc ${gz_files[*]}")
else
    echo "igzip: skipped (install the Debian package isal to compare with it)"
fi
if command -v pigz > /dev/null 2>&1; then
    labels+=("pigz -dc of the .gz files" "pigz -dc -p 1 of the .gz files")
    commands+=("pigz -dc ${gz_files[*]}" "pigz -dc -p 1 ${gz_files[*]}")
else
    echo "pigz: skipped (install the Debian package pigz to compare with it)"
fi
labels+=("ringconf on plain files" "ringconf -j 1 on plain files")
commands+=("$binary --benzene -s -i $work/plain.txt -n $work/names.txt"
           "$binary --benzene -s -j 1 -i $work/plain.txt -n $work/names.txt")

# Decompression alone: zlib streaming against libdeflate.
inflate="$work/inflate_compare"
if [ -f /usr/include/libdeflate.h ]; then
    g++ -std=c++17 -O2 -DNDEBUG -Wall -Wextra -Wpedantic -Werror -ffp-contract=off \
        -DINFLATE_COMPARE_LIBDEFLATE -o "$inflate" bench/inflate_compare.cpp -lz -ldeflate
    labels+=("zlib inflate (streaming)" "libdeflate (whole file)")
    commands+=("$inflate zlib $work/gz.txt" "$inflate libdeflate $work/gz.txt")
else
    g++ -std=c++17 -O2 -DNDEBUG -Wall -Wextra -Wpedantic -Werror -ffp-contract=off \
        -o "$inflate" bench/inflate_compare.cpp -lz
    labels+=("zlib inflate (streaming)")
    commands+=("$inflate zlib $work/gz.txt")
    echo "libdeflate: skipped (install the Debian package libdeflate-dev to compare with it)"
fi

# One untimed round warms the page cache; then the commands take turns.
for c in "${commands[@]}"; do read -ra argv <<< "$c"; time_command "${argv[@]}" > /dev/null; done
declare -A times
for _ in $(seq 1 "$runs"); do
    for i in "${!commands[@]}"; do
        read -ra argv <<< "${commands[$i]}"
        times[$i]+="$(time_command "${argv[@]}") "
    done
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
fastest() { printf '%s\n' "$@" | sort -n | head -1; }
peak() {
    if [ -x /usr/bin/time ]; then
        read -ra argv <<< "$1"
        /usr/bin/time -f %M "${argv[@]}" 2>&1 > /dev/null | tail -1
    else
        echo -
    fi
}

ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }
echo "corpus: $count entries, $((plain_size / 1024)) KiB plain, $((gz_size / 1024)) KiB gzip; $runs runs, $(nproc) CPUs"
printf '%-32s %10s %10s %12s %10s\n' "command" "median ms" "fastest ms" "MB/s plain" "peak KiB"
declare -A med fast
for i in "${!commands[@]}"; do
    # shellcheck disable=SC2086
    med[$i]=$(median ${times[$i]})
    # shellcheck disable=SC2086
    fast[$i]=$(fastest ${times[$i]})
    printf '%-32s %10s %10s %12s %10s\n' "${labels[$i]}" "$(ms "${med[$i]}")" "$(ms "${fast[$i]}")" \
        "$(awk -v b="$plain_size" -v ns="${fast[$i]}" 'BEGIN { printf "%.1f", b / 1e6 / (ns / 1e9) }')" \
        "$(peak "${commands[$i]}")"
done
index_of() { for i in "${!labels[@]}"; do [ "${labels[$i]}" = "$1" ] && echo "$i"; done; return 0; }
ratio() {
    local a b; a=$(index_of "$2"); b=$(index_of "$3")
    [ -n "$a" ] && [ -n "$b" ] || return 0
    awk -v t="$1" -v am="${med[$a]}" -v bm="${med[$b]}" -v af="${fast[$a]}" -v bf="${fast[$b]}" -v g="$4" \
        'BEGIN { printf "%-44s median %5.2f, fastest %5.2f%s\n", t ":", am / bm, af / bf, g }'
}
ratio "ringconf .gz / zcat" "ringconf on .gz files" "zcat of the .gz files" "  (target at most 1.50)"
ratio "ringconf -j 1 .gz / zcat" "ringconf -j 1 on .gz files" "zcat of the .gz files" ""
ratio "ringconf .gz / igzip -dc" "ringconf on .gz files" "igzip -dc of the .gz files" ""
ratio "ringconf -j 1 .gz / igzip -dc" "ringconf -j 1 on .gz files" "igzip -dc of the .gz files" ""
ratio "ringconf .gz / pigz -dc" "ringconf on .gz files" "pigz -dc of the .gz files" ""
ratio "ringconf -j 1 .gz / pigz -dc -p 1" "ringconf -j 1 on .gz files" "pigz -dc -p 1 of the .gz files" ""
ratio "ringconf -j 1 / default, .gz (speed-up)" "ringconf -j 1 on .gz files" "ringconf on .gz files" ""
ratio "zlib / libdeflate (wall time)" "zlib inflate (streaming)" "libdeflate (whole file)" ""
echo "buffers held: $("$inflate" zlib "$work/gz.txt" | sed 's/.*at most //') with zlib;" \
    "$( [ -f /usr/include/libdeflate.h ] && "$inflate" libdeflate "$work/gz.txt" | sed 's/.*at most //') with libdeflate" \
    "(largest file: $(ls -S "$work"/plain/*.pdb | head -1 | xargs wc -c | awk '{ print $1 }') bytes plain)"
