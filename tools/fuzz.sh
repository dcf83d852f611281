#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan), replays the kept
# regression inputs, then fuzzes every target for a bounded time, all targets
# side by side. An input that crashes a target is copied to
# tests/fuzz_regressions/<target>/ (commit it with the fix) and fails the run.
# Usage: tools/fuzz.sh [seconds per target]   (default 30; longer on demand)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="$root/build-fuzz"
targets=(atom_record name_list pdb_run mmcif gzip)
declare -A max_len=([atom_record]=512 [name_list]=4096 [pdb_run]=16384 [mmcif]=16384 [gzip]=16384)
# Per input: at most this many seconds and MB of resident memory. An input
# of a few kilobytes that takes longer or more is a fault (a residue of
# atoms piled up once made millions of rings), so pdb_run is held tighter
# than libFuzzer's defaults; the regression inputs are replayed under the
# same bounds.
declare -A bounds=([atom_record]="-timeout=10 -rss_limit_mb=2048"
                   [name_list]="-timeout=10 -rss_limit_mb=2048"
                   [pdb_run]="-timeout=3 -rss_limit_mb=768 -malloc_limit_mb=64"
                   [mmcif]="-timeout=10 -rss_limit_mb=2048"
                   [gzip]="-timeout=10 -rss_limit_mb=2048")

jobs=$(nproc 2>/dev/null || echo 2)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Regression inputs: each file is run once and must pass; the readers'
# targets under each byte-scan body the processor runs.
bodies=(scalar sse2)
grep -qw avx2 /proc/cpuinfo && bodies+=(avx2)
for target in mmcif gzip pdb_run; do
    regressions="$root/tests/fuzz_regressions/$target"
    compgen -G "$regressions/*" >/dev/null || continue
    for body in "${bodies[@]}"; do
        # shellcheck disable=SC2086
        if RINGCONF_SCAN=$body "$build/fuzz_$target" ${bounds[$target]} "$regressions"/* \
            >"$work/$target.$body" 2>&1; then
            echo "ok   $target: regression inputs replayed with RINGCONF_SCAN=$body"
        else
            echo "FAIL $target: a regression input fails with RINGCONF_SCAN=$body" >&2
            tail -n 40 "$work/$target.$body" >&2
            failed=1
        fi
    done
done
for target in "${targets[@]}"; do
    regressions="$root/tests/fuzz_regressions/$target"
    if compgen -G "$regressions/*" >/dev/null; then
        count=$(find "$regressions" -type f | wc -l)
        # shellcheck disable=SC2086
        if "$build/fuzz_$target" ${bounds[$target]} "$regressions"/* >"$work/$target.replay" 2>&1; then
            echo "ok   $target: $count regression inputs replayed"
        else
            echo "FAIL $target: a regression input fails again" >&2
            tail -n 40 "$work/$target.replay" >&2
            failed=1
        fi
    fi
done

# Fuzzing: a fresh corpus folder per target, seeded from the committed one,
# so that the run leaves the repository's corpus as it was. The readers'
# targets run once with the body the processor picks and once with each other
# byte-scan body (name@scalar, name@sse2).
runs=("${targets[@]}" mmcif@scalar gzip@scalar mmcif@sse2 gzip@sse2)
pids=()
for run in "${runs[@]}"; do
    target=${run%@*}
    scan=""
    [ "$run" != "$target" ] && scan=${run#*@}
    mkdir -p "$work/corpus_$run" "$work/artifacts_$run"
    cp "$root/fuzz/corpus/$target"/* "$work/corpus_$run"/
    # shellcheck disable=SC2086
    RINGCONF_SCAN=$scan "$build/fuzz_$target" "$work/corpus_$run" -max_total_time="$seconds" \
        -max_len="${max_len[$target]}" ${bounds[$target]} \
        -artifact_prefix="$work/artifacts_$run/" -print_final_stats=1 \
        >"$work/$run.log" 2>&1 &
    pids+=($!)
done
for i in "${!runs[@]}"; do
    run=${runs[$i]}
    target=${run%@*}
    status=0
    wait "${pids[$i]}" || status=$?
    count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$run.log")
    if [ "$status" -eq 0 ]; then
        echo "ok   $run: ${count:-?} executions in ${seconds} s, no crash"
    else
        echo "FAIL $run: the fuzzer stopped with status $status" >&2
        grep -v '^#' "$work/$run.log" | tail -n 60 >&2
        mkdir -p "$root/tests/fuzz_regressions/$target"
        for artifact in "$work/artifacts_$run"/*; do
            [ -e "$artifact" ] || continue
            cp "$artifact" "$root/tests/fuzz_regressions/$target/"
            echo "     kept as tests/fuzz_regressions/$target/$(basename "$artifact")" >&2
        done
        failed=1
    fi
done
exit "$failed"
