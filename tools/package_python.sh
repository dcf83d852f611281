#!/usr/bin/env bash
# Prints the Python interpreter the package in build folder BUILD was built
# for; fails with a message when the package was not built there.
# Usage: tools/package_python.sh BUILD
set -euo pipefail
build=$1
python=$(sed -n 's/^_\{0,1\}Python3_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null |
    head -n 1)
if [ -z "$python" ] || ! compgen -G "$build/python/ringconf/_core*.so" >/dev/null; then
    echo "The Python package was not built in $build (see the CMake messages)" >&2
    exit 1
fi
echo "$python"
