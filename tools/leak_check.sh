#!/usr/bin/env bash
# Runs ringconf under valgrind on a representative set of command lines: a
# complete run of each ring type on the example structures, every kind of
# omitted file, a name list with skipped lines, every command-line error, the
# help text and unusable lists.
# Fails when valgrind reports a definite or possible leak or any invalid
# access, or when a run does not end as expected.
# Usage: tools/leak_check.sh [path/to/ringconf]   (default: build/ringconf)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$root/build/ringconf}")
pdb="$root/examples/pdb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Status valgrind gives a run in which it found an error; distinct from the
# program's own statuses 0 and 1.
readonly valgrind_error=99

# The example name lists, one per ring type.
names="$root/examples/names"
# One with skipped lines as well: a blank line and one of too few names.
{ cat "${names}_cyclohexane.txt"; printf '\nNAG C1 C2 C3\n'; } >"$work/names_skipped_lines.txt"

# Every example structure, for each ring type.
ls "$pdb"/*.pdb >"$work/all_examples.txt"

# One file of each kind that is omitted.
mkdir "$work/a_directory"
printf 'HEADER    NOTHING HERE\nREMARK   1\nEND\n' >"$work/no_records.pdb"
sed 's/NAG/XYZ/' "$pdb/7ddo_NAG_A902.pdb" >"$work/unknown_ligand.pdb"
head -n 4 "$pdb/7ddo_NAG_A902.pdb" >"$work/not_all_atoms.pdb"
awk 'NR == 3 { $0 = substr($0, 1, 30) "  12.3ab  xx.yyy  zz.zzz" substr($0, 55) } { print }' \
    "$pdb/7ddo_NAG_A902.pdb" >"$work/bad_coordinates.pdb"
head -c 2000 /dev/urandom >"$work/binary.pdb"
head -c 700 "$pdb/7ddo_NAG_A902.pdb" >"$work/truncated.pdb"
{
    echo "$work/does_not_exist.pdb"
    echo ""
    echo "$work/a_directory"
    echo "$work/no_records.pdb"
    echo "$work/unknown_ligand.pdb"
    echo "$pdb/7ddo_NAG_A902_C601_pair.pdb"
    echo "$work/not_all_atoms.pdb"
    echo "$work/bad_coordinates.pdb"
    echo "$work/binary.pdb"
    echo "$work/truncated.pdb"
    echo "$pdb/7ddo_NAG_A902.pdb"
} >"$work/omitted.txt"

failures=0
runs=0

# check NAME EXPECTED_STATUS EXPECTED_TEXT ARGS...
# Runs ringconf under valgrind; EXPECTED_TEXT must appear in what the run
# printed (both streams), to show that the run took the intended path.
check() {
    local name=$1 expected=$2 text=$3
    shift 3
    local log="$work/$name.valgrind" out="$work/$name.out" status=0
    runs=$((runs + 1))
    valgrind --quiet --leak-check=full --errors-for-leak-kinds=definite,possible \
        --show-leak-kinds=definite,possible --error-exitcode=$valgrind_error \
        --log-file="$log" "$binary" "$@" >"$out" 2>&1 </dev/null || status=$?
    if [ "$status" -eq "$valgrind_error" ] || [ -s "$log" ]; then
        echo "FAIL $name: valgrind reported errors" >&2
        cat "$log" >&2
        failures=$((failures + 1))
    elif [ "$status" -ne "$expected" ]; then
        echo "FAIL $name: exit status $status, expected $expected" >&2
        failures=$((failures + 1))
    elif ! grep -qF -- "$text" "$out"; then
        echo "FAIL $name: output lacks \"$text\"" >&2
        sed -n '1,20p' "$out" >&2
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

# A conformation that each ring type finds among the examples.
declare -A found=([benzene]="pdb: FLAT" [cyclohexane]="pdb: CHAIR" [cyclopentane]="pdb: TWIST")
for ring in benzene cyclohexane cyclopentane; do
    check "complete_$ring" 0 "TOTAL:" \
        --"$ring" -i "$work/all_examples.txt" -n "${names}_$ring.txt"
    check "list_only_$ring" 0 "${found[$ring]}" \
        --"$ring" -l -i "$work/all_examples.txt" -n "${names}_$ring.txt"
done
check summary_only 0 "SUMMARY" --cyclohexane -s -i "$work/all_examples.txt" -n "${names}_cyclohexane.txt"
check name_list_skipped_lines 0 "Wrong number of atom names on line nr. 6" \
    --cyclohexane -i "$work/all_examples.txt" -n "$work/names_skipped_lines.txt"
grep -q "Wrong syntax on line nr. 5" "$work/name_list_skipped_lines.out" || {
    echo "FAIL name_list_skipped_lines: the blank line was not reported" >&2
    failures=$((failures + 1))
}
check omitted_kinds 0 "C1 atom found twice!" --cyclohexane -i "$work/omitted.txt" -n "${names}_cyclohexane.txt"
grep -q "Error while reading coordinates!" "$work/omitted_kinds.out" || {
    echo "FAIL omitted_kinds: the bad coordinates were not reported" >&2
    failures=$((failures + 1))
}
[ "$(grep -c ': ommited$' "$work/omitted_kinds.out")" -eq 10 ] || {
    echo "FAIL omitted_kinds: expected 10 omitted files" >&2
    failures=$((failures + 1))
}
check nothing_kept 0 "No molecules detected!" --benzene -i "$work/omitted.txt" -n "${names}_benzene.txt"
check empty_name_list 0 "No molecules detected!" --benzene -i "$work/all_examples.txt" -n /dev/null

check help 0 "Usage:" -h
check help_after_options 0 "Usage:" --cyclohexane -i "$work/all_examples.txt" --help
check no_arguments 1 "Some required arguments are missing!"
check no_ring_type 1 "Some required arguments are missing!" -i "$work/all_examples.txt" -n "${names}_benzene.txt"
check empty_input_list_path 1 "Some required arguments are missing!" --benzene -i ""
check two_ring_types 1 "Single and valid molecule type is required!" --benzene --cyclohexane -i x
check two_report_options 1 "Only one of -l/-s/-a options can be specified!" -l -s --benzene -i x
check unknown_option 1 "Terminating..." --benzene -x -i x
check missing_argument 1 "Terminating..." --benzene -i
check name_list_missing 1 "Could not open file $work/missing_names.txt..." \
    --benzene -i "$work/all_examples.txt" -n "$work/missing_names.txt"
check name_list_directory 1 "Could not open file $work/a_directory..." \
    --benzene -i "$work/all_examples.txt" -n "$work/a_directory"
check no_name_list 1 "Could not open file ..." --benzene -i "$work/all_examples.txt"
check input_list_missing 1 "Error while opening file $work/missing_inputs.txt" \
    --benzene -i "$work/missing_inputs.txt" -n "${names}_benzene.txt"
check input_list_directory 1 "Error while opening file $work/a_directory" \
    --benzene -i "$work/a_directory" -n "${names}_benzene.txt"

if [ "$failures" -ne 0 ]; then
    echo "Leak check: $failures of $runs runs failed" >&2
    exit 1
fi
echo "Leak check: $runs runs, no leak and no invalid access"
