#!/usr/bin/env bash
# Checks that two ringconf builds print exactly the same bytes: standard
# output and standard error apart, both streams into one file (which shows
# where each line end flushes), and the exit status, for every corpus of
# make_corpus.py (the damaged one and the mmCIF copies included): the
# default mode with each of -a, -l and -s, and, when both builds have them,
# every residue (-e, text, TSV and JSON, both methods) and ring detection
# (-d, with and without a name list).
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

for name in real full ligand damaged full_cif; do
    list="$corpus/$name.txt"
    [ -f "$list" ] || continue
    ring="$(cat "$corpus/$name.ring")"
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
