// Record reading speed: Atom::read_entry against the reader that reads each
// number with its own std::istringstream, on the ATOM and HETATM lines of the
// real files in examples/pdb. Both report records per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "example_records.h"
#include "pdb/atom.h"
#include "reference_atom_reader.h"

namespace {

const std::vector<std::string>& records() {
    static const std::vector<std::string> lines =
        testing_support::example_pdb_lines(RINGCONF_SOURCE_DIR, true);
    return lines;
}

// Reads every record with `read` into a fresh atom, as the loader does.
template <typename Reader>
void read_all(benchmark::State& state, Reader read) {
    const auto& lines = records();
    for (auto _ : state) {
        std::uint64_t n = 0;
        for (const auto& line : lines) {
            Atom atom;
            atom.set_line_number(++n);
            read(atom, line);
            benchmark::DoNotOptimize(atom);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(lines.size()));
    state.counters["records"] = static_cast<double>(lines.size());
}

void BM_read_entry(benchmark::State& state) {
    read_all(state, [](Atom& atom, const std::string& line) { atom.read_entry(line); });
}

void BM_read_entry_stream_per_field(benchmark::State& state) {
    read_all(state, [](Atom& atom, const std::string& line) { reference::read_entry(atom, line); });
}

}  // namespace

BENCHMARK(BM_read_entry);
BENCHMARK(BM_read_entry_stream_per_field);

BENCHMARK_MAIN();
