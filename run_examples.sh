#!/usr/bin/env bash
# Builds ringconf and runs the example analysis. Usage: ./run_examples.sh
set -euo pipefail
cd "$(dirname "$0")"

# shellcheck source=tools/prerequisites.sh
source tools/prerequisites.sh
ensure_prerequisites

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
