// Record reading speed: read_pdb_record against the reader that reads each
// number with its own std::istringstream, on the ATOM and HETATM lines of the
// real files in examples/pdb. Both report records per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "readers/pdb_record.h"
#include "example_records.h"
#include "reference_record_reader.h"

namespace {

const std::vector<std::string>& records() {
    static const std::vector<std::string> lines =
        example_support::example_pdb_lines(RINGCONF_SOURCE_DIR, true);
    return lines;
}

// Reads every record with `read` into one atom view, as the structure reader
// does, and counts the records read whole.
template <typename Reader>
void read_all(benchmark::State& state, Reader read) {
    const auto& lines = records();
    std::uint64_t whole = 0;
    for (auto _ : state) {
        Atom atom;
        for (const auto& line : lines) {
            whole += read(line, atom) == Record_problem::none;
            benchmark::DoNotOptimize(atom);
        }
    }
    benchmark::DoNotOptimize(whole);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(lines.size()));
    state.counters["records"] = static_cast<double>(lines.size());
}

void BM_read_pdb_record(benchmark::State& state) {
    read_all(state, [](const std::string& line, Atom& atom) { return read_pdb_record(line, atom); });
}

void BM_read_record_stream_per_field(benchmark::State& state) {
    read_all(state, [](const std::string& line, Atom&) { return reference::read_record(line).problem; });
}

}  // namespace

BENCHMARK(BM_read_pdb_record);
BENCHMARK(BM_read_record_stream_per_field);

BENCHMARK_MAIN();
