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
./build/ringconf --help
