#!/usr/bin/env bash
# Builds ringconf and runs every test. Usage: ./run_tests.sh
set -euo pipefail
cd "$(dirname "$0")"

# shellcheck source=tools/prerequisites.sh
source tools/prerequisites.sh
ensure_prerequisites

jobs=$(nproc 2>/dev/null || echo 2)

echo "== Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
