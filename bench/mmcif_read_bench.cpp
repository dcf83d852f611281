// mmCIF reading speed on one real entry, 2BEG (ten models, 18,550 atoms):
//   - the `_atom_site` reader on the lines of its mmCIF file held in memory,
//     and through Line_reader on the plain and the gzip-compressed file;
//   - the same reader in memory passing over every row (an interest in no
//     row), as for the rows a consumer does not need;
//   - read_pdb_record on each ATOM/HETATM line of the PDB version of the
//     same entry (bench/data/2BEG.pdb.gz, see bench/README.md), the record
//     parsing of the PDB reader;
//   - the CIF parse of the gemmi library (cif::read_memory, the document
//     only, no structure) on the same mmCIF bytes.
// Each reports ATOM/HETATM records per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/atom.h"
#include "readers/line_reader.h"
#include "readers/pdb_record.h"
#include "readers/mmcif_atom_site_reader.h"
#include "readers/mmcif_row_interest.h"

#ifdef RINGCONF_HAVE_GEMMI
#include <gemmi/cif.hpp>
#endif

namespace {

const std::string source_dir = RINGCONF_SOURCE_DIR;

std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    Line_reader reader;
    if (!reader.open(path)) return lines;
    std::string_view line;
    while (reader.next_line(line)) lines.emplace_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) (text += line) += '\n';
    return text;
}

struct Entry {
    std::vector<std::string> cif_lines;
    std::string cif_text;
    std::vector<std::string> pdb_records;
    std::string cif_path;
    std::string cif_gz_path;
    std::size_t records = 0;
};

const Entry& entry() {
    static const Entry e = [] {
        Entry e;
        e.cif_gz_path = source_dir + "/tests/data/mmcif/2BEG.cif.gz";
        e.cif_lines = lines_of(e.cif_gz_path);
        e.cif_text = joined(e.cif_lines);
        e.cif_path = (std::filesystem::temp_directory_path() / "ringconf_bench_2BEG.cif").string();
        std::ofstream(e.cif_path, std::ios::binary) << e.cif_text;
        for (auto& line : lines_of(source_dir + "/bench/data/2BEG.pdb.gz")) {
            if (line.compare(0, 6, "ATOM  ") == 0 || line.compare(0, 6, "HETATM") == 0)
                e.pdb_records.push_back(std::move(line));
        }
        e.records = e.pdb_records.size();
        return e;
    }();
    return e;
}

class Vector_lines {
public:
    explicit Vector_lines(const std::vector<std::string>& lines_) : lines(lines_) {}
    bool next_line(std::string_view& line) {
        if (index == lines.size()) return false;
        line = lines[index++];
        return true;
    }
    // Reads nothing ahead (see mmcif_atom_site_reader.h).
    bool damaged() const { return false; }
    std::string_view pending() const { return std::string_view(); }
    void skip(std::size_t, std::uint64_t) {}
    bool read_more() { return false; }

private:
    const std::vector<std::string>& lines;
    std::size_t index = 0;
};

template <typename Source>
std::size_t read_rows(Source& source) {
    Mmcif_atom_site_reader<Source> reader(source);
    Mmcif_atom atom;
    std::size_t rows = 0;
    while (reader.next(atom)) {
        benchmark::DoNotOptimize(atom);
        ++rows;
    }
    return rows;
}

void count(benchmark::State& state, std::size_t rows) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(rows));
    state.counters["records"] = static_cast<double>(rows);
}

void BM_mmcif_reader_memory(benchmark::State& state) {
    const Entry& e = entry();
    std::size_t rows = 0;
    for (auto _ : state) {
        Vector_lines lines(e.cif_lines);
        rows = read_rows(lines);
    }
    if (rows != e.records) state.SkipWithError("row count differs from the PDB records");
    count(state, rows);
}

// The rows passed over, as for a consumer whose interest holds none of
// them: every coordinate still checked.
void BM_mmcif_reader_passing_over(benchmark::State& state) {
    const Entry& e = entry();
    Mmcif_row_interest no_row;
    no_row.set(atom_name_filter(nullptr, 0));
    std::size_t handed_out = 0;
    for (auto _ : state) {
        Vector_lines lines(e.cif_lines);
        Mmcif_atom_site_reader<Vector_lines> reader(lines);
        reader.set_row_interest(&no_row);
        Mmcif_atom atom;
        handed_out = 0;
        while (reader.next(atom)) ++handed_out;
        benchmark::DoNotOptimize(handed_out);
    }
    if (handed_out > 1) state.SkipWithError("rows with readable coordinates handed out");
    count(state, e.records);
}

void read_file(benchmark::State& state, const std::string& path) {
    Line_reader lines;
    std::size_t rows = 0;
    for (auto _ : state) {
        lines.open(path);
        rows = read_rows(lines);
        lines.close();
    }
    if (rows != entry().records) state.SkipWithError("row count differs from the PDB records");
    count(state, rows);
}

void BM_mmcif_reader_file(benchmark::State& state) { read_file(state, entry().cif_path); }

void BM_mmcif_reader_gzip_file(benchmark::State& state) { read_file(state, entry().cif_gz_path); }

void BM_pdb_read_record(benchmark::State& state) {
    const Entry& e = entry();
    for (auto _ : state) {
        for (const auto& line : e.pdb_records) {
            Atom atom;
            benchmark::DoNotOptimize(read_pdb_record(line, atom));
            benchmark::DoNotOptimize(atom);
        }
    }
    count(state, e.records);
}

#ifdef RINGCONF_HAVE_GEMMI
void BM_gemmi_cif_parse(benchmark::State& state) {
    const Entry& e = entry();
    for (auto _ : state) {
        gemmi::cif::Document document =
            gemmi::cif::read_memory(e.cif_text.data(), e.cif_text.size(), "2BEG");
        benchmark::DoNotOptimize(document);
    }
    count(state, e.records);
}
BENCHMARK(BM_gemmi_cif_parse)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK(BM_mmcif_reader_memory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mmcif_reader_passing_over)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mmcif_reader_file)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mmcif_reader_gzip_file)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pdb_read_record)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
