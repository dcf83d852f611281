#!/usr/bin/env bash
# Builds ringconf and runs every check: the test suite in the normal build,
# again under AddressSanitizer + UndefinedBehaviorSanitizer and once more
# under ThreadSanitizer, the valgrind leak check, the soak run and short fuzz
# runs. Any failure or sanitizer report
# fails the whole run. Usage: ./run_tests.sh
set -euo pipefail
cd "$(dirname "$0")"

# shellcheck source=tools/prerequisites.sh
source tools/prerequisites.sh
ensure_prerequisites
ensure_check_prerequisites
ensure_python_prerequisites

jobs=$(nproc 2>/dev/null || echo 2)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
start=$SECONDS

echo "== Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Python package tests (Release build)"
tools/python_tests.sh build

# The readers again under each byte-scan body this processor runs (the
# default run above took the fastest): each must give the same results.
for body in scalar sse2 avx2; do
    if [ "$body" = avx2 ] && ! grep -qw avx2 /proc/cpuinfo; then continue; fi
    echo "== Reader tests with RINGCONF_SCAN=$body"
    RINGCONF_SCAN=$body build/tests/test_readers --gtest_brief=1
    RINGCONF_SCAN=$body build/tests/test_e2e --gtest_brief=1 \
        --gtest_filter='Mmcif*:Gzip*:Pdb_loading*:Detect*:Every_residue*:RealDataAnalysis*:Scan_body*'
done

echo "== Sanitizer build (ASan + UBSan) and tests"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DRINGCONF_SANITIZE=ON \
    -DRINGCONF_BUILD_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
# Every report ends the process abnormally (SIGABRT), leaks included.
# AddressSanitizer and LeakSanitizer also write theirs to log files, so that a
# report in a child process whose status a test does not look at still fails
# the run; reports printed by the test programs themselves (UndefinedBehavior-
# Sanitizer writes to standard error) are looked for in the ctest log.
sanitizer_work=$(mktemp -d)
trap 'rm -rf "$sanitizer_work"' EXIT

# Fails the run when a sanitizer wrote a report: a log file in folder $1, or
# a line of the ctest log $2 matching the pattern $3.
fail_on_sanitizer_reports() {
    if compgen -G "$1/*" >/dev/null; then
        echo "Sanitizer reports:" >&2
        cat "$1"/* >&2
        exit 1
    fi
    if grep -E "$3" "$2" >&2; then
        echo "Sanitizer reports in the test output (above)" >&2
        exit 1
    fi
}
sanitizer_logs="$sanitizer_work/reports"
mkdir "$sanitizer_logs"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$sanitizer_logs/asan"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:log_path=$sanitizer_logs/ubsan"
export LSAN_OPTIONS="log_path=$sanitizer_logs/lsan"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" \
    --output-log "$sanitizer_work/ctest.log"
fail_on_sanitizer_reports "$sanitizer_logs" "$sanitizer_work/ctest.log" \
    "runtime error:|ERROR: (Address|Leak)Sanitizer"

# The Python package of the sanitizer build, in the system's interpreter:
# the AddressSanitizer runtime must be loaded first, and the interpreter's
# own memory, never freed by design, is no leak of ours.
echo "== Python package tests (ASan + UBSan build)"
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
    LD_PRELOAD="$(g++ -print-file-name=libasan.so)" \
    tools/python_tests.sh build-sanitize 2>&1 | tee "$sanitizer_work/pytest.log"
fail_on_sanitizer_reports "$sanitizer_logs" "$sanitizer_work/pytest.log" \
    "runtime error:|ERROR: (Address|Leak)Sanitizer"
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

echo "== ThreadSanitizer build and tests"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DRINGCONF_SANITIZE_THREAD=ON \
    -DRINGCONF_BUILD_BENCH=OFF
cmake --build build-tsan -j "$jobs"
tsan_logs="$sanitizer_work/tsan"
mkdir "$tsan_logs"
export TSAN_OPTIONS="halt_on_error=1:abort_on_error=1:second_deadlock_stack=1:log_path=$tsan_logs/tsan"
ctest --test-dir build-tsan --output-on-failure -j "$jobs" \
    --output-log "$sanitizer_work/ctest-tsan.log"
fail_on_sanitizer_reports "$tsan_logs" "$sanitizer_work/ctest-tsan.log" "WARNING: ThreadSanitizer"
unset TSAN_OPTIONS

echo "== Leak check (valgrind)"
tools/leak_check.sh build/ringconf

echo "== Fuzz targets: regression inputs and short runs"
tools/fuzz.sh

echo "== All checks passed in $((SECONDS - start)) s"
