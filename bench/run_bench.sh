#!/usr/bin/env bash
# Whole-process benchmark: builds ringconf (Release), makes the corpus from
# examples/pdb in the build folder and times ringconf against cat, wc -l and,
# when the gemmi headers are installed, a small gemmi-based reader.
#
# Usage: bench/run_bench.sh [--build DIR] [--scale S] [--runs N] [--corpora LIST]
#                           [--rows LIST] [--baseline OLD_RINGCONF]
#   --build DIR      build folder (default: build-bench in the source tree)
#   --scale S        multiplies the number of generated entries (default 1)
#   --runs N         timed runs per tool and corpus (default 7)
#   --corpora LIST   comma-separated subset of real,full,ligand,single
#   --rows LIST      comma-separated subset of corpora,format,every,mmcif,
#                    threads,memory,instructions,detect,sizes,bounds,archive,gzip, or all
#                    (default corpora; bench/README.md describes each row)
#   --baseline BIN   an older ringconf build for the instructions row
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$source_dir/build-bench"
scale=1
runs=7
corpora="real,full,ligand,single"
rows="corpora"
baseline=""
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build_dir="$2"; shift 2 ;;
        --scale) scale="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --corpora) corpora="$2"; shift 2 ;;
        --rows) rows="$2"; shift 2 ;;
        --baseline) baseline="$2"; shift 2 ;;
        -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DRINGCONF_BUILD_TESTS=OFF -DRINGCONF_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "$jobs" --target ringconf >/dev/null

gemmi_args=()
if [ -f /usr/include/gemmi/pdb.hpp ]; then
    reader="$build_dir/gemmi_reader"
    if [ ! -x "$reader" ] || [ "$source_dir/bench/gemmi_reader.cpp" -nt "$reader" ]; then
        echo "building the gemmi reader..."
        g++ -std=c++17 -O2 -DNDEBUG -o "$reader" "$source_dir/bench/gemmi_reader.cpp"
    fi
    gemmi_args=(--gemmi "$reader")
else
    echo "gemmi reader: skipped (install the Debian package gemmi-dev to compare with it)"
fi

corpus="$build_dir/corpus"
stamp="$corpus/.made-with-scale-$scale"
if [ ! -f "$stamp" ] || [ "$source_dir/bench/make_corpus.py" -nt "$stamp" ]; then
    echo "making the corpus in $corpus..."
    rm -rf "$corpus"
    python3 "$source_dir/bench/make_corpus.py" "$source_dir/examples/pdb" "$corpus" --scale "$scale"
    touch "$stamp"
fi

# The gzip row has a script of its own; the other rows are the runner's.
[ "$rows" = all ] && rows="corpora,format,every,mmcif,threads,memory,instructions,detect,sizes,bounds,archive,gzip"
runner_rows=$(echo ",$rows," | sed 's/,gzip,/,/g; s/^,//; s/,$//')
baseline_args=()
[ -n "$baseline" ] && baseline_args=(--baseline "$baseline")
if [ -n "$runner_rows" ]; then
    python3 "$source_dir/bench/bench_runner.py" "$build_dir/ringconf" "$corpus" \
        --runs "$runs" --corpora "$corpora" --rows "$runner_rows" "${gemmi_args[@]}" \
        "${baseline_args[@]}"
fi
if [ "$runner_rows" != "$rows" ]; then
    echo
    echo "row gzip:"
    "$source_dir/bench/run_gzip_bench.sh" "$build_dir/ringconf" "$runs"
fi
