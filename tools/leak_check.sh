#!/usr/bin/env bash
# Runs ringconf under valgrind on a representative set of command lines: a
# complete run of each ring type on the example structures, every kind of
# omitted file, every command-line error, the help text and unusable lists.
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

cat >"$work/names_benzene.txt" <<'NAMES'
BEG C01 C02 C03 C04 C05 C06
BEG C1 C2 C3 C4 C5 C6
1C9 C1 C2 C3 C4 C5 C6
JVE C16 C17 C19 C22 C21 C18
LIG C9 C10 C11 C12 C13 C14
336 C17 C29 C30 N32 C39 C41
PHE CG CD1 CE1 CZ CE2 CD2
TYR CG CD1 CE1 CZ CE2 CD2
TRP CD2 CE2 CZ2 CH2 CZ3 CE3
478 C8 C9 C11 C13 C12 C10
PH8 CG CD1 CE1 CZ CE2 CD2
NAMES
cat >"$work/names_cyclohexane.txt" <<'NAMES'
JVE C8 N9 C10 C11 C13 C12
336 C1 N12 C9 C6 C4 C13
NAG C1 C2 C3 C4 C5 O5
FX0 C10 C03 C01 C02 C04 C09

NAG C1 C2 C3
NAMES
cat >"$work/names_cyclopentane.txt" <<'NAMES'
BEG C28 C29 C30 C37 C34
BEG CB8 CB9 CC0 CC7 CC4
JVE C23 C24 C27 N28 N25
LIG N C7 N1 C8 N2
PRO N CA CB CG CD
TRP CG CD1 NE1 CE2 CD2
478 C1 C4 C2 C25 O6
HIS CG ND1 CE1 NE2 CD2
FX0 C12 C13 C07 C04 C02
NAMES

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
        --"$ring" -i "$work/all_examples.txt" -n "$work/names_$ring.txt"
    check "list_only_$ring" 0 "${found[$ring]}" \
        --"$ring" -l -i "$work/all_examples.txt" -n "$work/names_$ring.txt"
done
check summary_only 0 "SUMMARY" --cyclohexane -s -i "$work/all_examples.txt" -n "$work/names_cyclohexane.txt"
check omitted_kinds 0 "C1 atom found twice!" --cyclohexane -i "$work/omitted.txt" -n "$work/names_cyclohexane.txt"
grep -q "Error while reading coordinates!" "$work/omitted_kinds.out" || {
    echo "FAIL omitted_kinds: the bad coordinates were not reported" >&2
    failures=$((failures + 1))
}
[ "$(grep -c ': ommited$' "$work/omitted_kinds.out")" -eq 10 ] || {
    echo "FAIL omitted_kinds: expected 10 omitted files" >&2
    failures=$((failures + 1))
}
check nothing_kept 0 "No molecules detected!" --benzene -i "$work/omitted.txt" -n "$work/names_benzene.txt"
check empty_name_list 0 "No molecules detected!" --benzene -i "$work/all_examples.txt" -n /dev/null

check help 0 "Usage:" -h
check help_after_options 0 "Usage:" --cyclohexane -i "$work/all_examples.txt" --help
check no_arguments 1 "Some required arguments are missing!"
check no_ring_type 1 "Some required arguments are missing!" -i "$work/all_examples.txt" -n "$work/names_benzene.txt"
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
    --benzene -i "$work/missing_inputs.txt" -n "$work/names_benzene.txt"
check input_list_directory 1 "Error while opening file $work/a_directory" \
    --benzene -i "$work/a_directory" -n "$work/names_benzene.txt"

if [ "$failures" -ne 0 ]; then
    echo "Leak check: $failures of $runs runs failed" >&2
    exit 1
fi
echo "Leak check: $runs runs, no leak and no invalid access"
