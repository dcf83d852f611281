// Ring detection speed, per atom: every residue of the real files in
// examples/pdb searched one by one (the work of a detection run over an
// entry), a 5,004-atom residue of benzenes (the cell grid), and, as the
// yardstick, reading the same records with the PDB record reader.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "analysers/ring_detection.h"
#include "detection_records.h"
#include "readers/pdb_record.h"
#include "example_records.h"

namespace {

// The records of every example file and their residues as (first, count).
struct Example_residues {
    std::vector<detection_support::Detection_record> records;
    std::vector<Detection_atom> atoms;
    std::vector<std::pair<std::size_t, std::size_t>> residues;
};

const Example_residues& example_residues() {
    static const Example_residues data = [] {
        Example_residues d;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(RINGCONF_SOURCE_DIR) / "examples" / "pdb"))
            if (entry.path().extension() == ".pdb") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const auto records = detection_support::read_detection_records(file.string());
            for (const auto& run : detection_support::residue_runs(records))
                d.residues.emplace_back(d.records.size() + run.first, run.second);
            d.records.insert(d.records.end(), records.begin(), records.end());
        }
        d.atoms = detection_support::detection_atoms(d.records);
        return d;
    }();
    return data;
}

void BM_find_rings_per_residue(benchmark::State& state) {
    const Example_residues& data = example_residues();
    const auto ring_size = static_cast<std::size_t>(state.range(0));
    Ring_finder finder;
    std::vector<Detected_ring> rings;
    std::size_t found = 0;
    for (auto _ : state) {
        rings.clear();
        for (const auto& residue : data.residues)
            finder.find(data.atoms.data() + residue.first, residue.second, ring_size, rings);
        found = rings.size();
        benchmark::DoNotOptimize(rings.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.atoms.size()));
    state.counters["atoms"] = static_cast<double>(data.atoms.size());
    state.counters["residues"] = static_cast<double>(data.residues.size());
    state.counters["rings"] = static_cast<double>(found);
}

void BM_find_rings_5004_atom_residue(benchmark::State& state) {
    const std::vector<Detection_atom> atoms =
        detection_support::carbons(detection_support::benzene_lattice(834));
    const auto ring_size = static_cast<std::size_t>(state.range(0));
    Ring_finder finder;
    std::vector<Detected_ring> rings;
    for (auto _ : state) {
        rings.clear();
        finder.find(atoms.data(), atoms.size(), ring_size, rings);
        benchmark::DoNotOptimize(rings.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(atoms.size()));
    state.counters["rings"] = static_cast<double>(rings.size());
}

// Reading the same records, as the loader does: the cost detection is
// measured against.
void BM_read_records_same_records(benchmark::State& state) {
    static const std::vector<std::string> lines =
        example_support::example_pdb_lines(RINGCONF_SOURCE_DIR, true);
    for (auto _ : state) {
        for (const std::string& line : lines) {
            Atom atom;
            benchmark::DoNotOptimize(read_pdb_record(line, atom));
            benchmark::DoNotOptimize(atom);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(lines.size()));
}

}  // namespace

BENCHMARK(BM_read_records_same_records);
BENCHMARK(BM_find_rings_per_residue)->Arg(6)->Arg(5);
BENCHMARK(BM_find_rings_5004_atom_residue)->Arg(6)->Arg(5);

BENCHMARK_MAIN();
