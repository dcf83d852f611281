#!/usr/bin/env bash
# Checks that two ringconf builds print exactly the same bytes: standard
# output and standard error apart, both streams into one file (which shows
# where each line end flushes), and the exit status, for every corpus of
# make_corpus.py (the damaged one included) and each of -a, -l and -s.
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
for name in real full ligand damaged; do
    list="$corpus/$name.txt"
    [ -f "$list" ] || continue
    ring="$(cat "$corpus/$name.ring")"
    for mode in -a -l -s; do
        for build in old new; do
            binary="$old"
            [ "$build" = new ] && binary="$new"
            args=(--"$ring" -i "$list" -n "$corpus/names_$ring.txt" "$mode")
            "$binary" "${args[@]}" >"$scratch/$build.out" 2>"$scratch/$build.err"
            echo "status $?" >>"$scratch/$build.out"
            "$binary" "${args[@]}" >"$scratch/$build.both" 2>&1
        done
        for part in out err both; do
            checked=$((checked + 1))
            if ! cmp -s "$scratch/old.$part" "$scratch/new.$part"; then
                echo "DIFFERENT: $name $mode ($part)"
                failures=$((failures + 1))
            fi
        done
    done
done
echo "$checked comparisons, $failures different"
[ "$failures" -eq 0 ]
