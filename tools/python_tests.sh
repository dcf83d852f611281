#!/usr/bin/env bash
# Runs the Python package's tests (python/tests, pytest) against a build
# folder: the package in BUILD/python, the program BUILD/ringconf, the
# interpreter the build found. Fails when the package was not built, when
# a test fails and when no test was collected (pytest's status 5).
# Usage: tools/python_tests.sh BUILD [PYTEST ARGUMENTS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift

python=$(tools/package_python.sh "$build")
export PYTHONPATH="$PWD/$build/python${PYTHONPATH:+:$PYTHONPATH}"
export RINGCONF_BINARY="$PWD/$build/ringconf"
export PYTHONDONTWRITEBYTECODE=1
# Matplotlib draws into files only.
export MPLBACKEND=Agg
exec "$python" -m pytest python/tests "$@"
