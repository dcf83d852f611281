#!/usr/bin/env bash
# Builds ringconf and runs the example analysis. Usage: ./run_examples.sh
set -euo pipefail
cd "$(dirname "$0")"

# shellcheck source=tools/prerequisites.sh
source tools/prerequisites.sh
ensure_prerequisites
ensure_python_prerequisites

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target ringconf >/dev/null

# The input lists in examples/ hold paths relative to that folder.
cd examples
first=1
for ring in benzene cyclohexane cyclopentane; do
    [ "$first" -eq 1 ] || echo
    first=0
    echo "== $ring: ringconf --$ring -i inputs_$ring.txt -n names_$ring.txt"
    ../build/ringconf "--$ring" -i "inputs_$ring.txt" -n "names_$ring.txt"
done

# Whole entries: every listed residue, each model and alternate location,
# with the Cremer-Pople descriptor beside the class; then the rings found
# without a name list. The pictures go to build/plots.
mkdir -p ../build/plots
echo
echo "== every residue: ringconf --cyclopentane -e -m cremer-pople -i inputs_entries.txt -n names_cyclopentane.txt"
../build/ringconf --cyclopentane -e -m cremer-pople -i inputs_entries.txt \
    -n names_cyclopentane.txt -p ../build/plots/entries_cyclopentane.svg
echo
echo "== rings found without a name list: ringconf --cyclohexane --detect -s -i inputs_entries.txt"
../build/ringconf --cyclohexane --detect -s -i inputs_entries.txt \
    -p ../build/plots/entries_cyclohexane_detected.svg
echo
echo "== every ring of the entries, no list at all: ringconf -d -s entries"
../build/ringconf -d -s entries -p ../build/plots/entries_detected.svg
echo
echo "pictures of the puckering: build/plots/entries_cyclopentane.svg, build/plots/entries_cyclohexane_detected.svg, build/plots/entries_detected.svg"

# The Python package: the puckers of every frame of a trajectory (each model
# of the NMR ensemble 1LCD), read with MDAnalysis.
cmake --build ../build -j "$jobs" --target ringconf_python >/dev/null
python=$(../tools/package_python.sh ../build)
echo
echo "== Python, a trajectory: python3 trajectory_puckering.py (sugars and prolines of 1LCD, every model)"
PYTHONPATH=../build/python "$python" -W ignore::DeprecationWarning trajectory_puckering.py \
    --figure ../build/plots/trajectory_puckering.png
