// The mmCIF reader against the CIF document of the gemmi library, on real
// files: every field of every `_atom_site` row of every file in
// tests/data/mmcif (see its README) must be what the library's document
// holds for the same columns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <gemmi/cif.hpp>
#include <gemmi/gz.hpp>
#include <gemmi/numb.hpp>

#include "readers/line_reader.h"
#include "mmcif_rows.h"

namespace {

namespace cif = gemmi::cif;
namespace fs = std::filesystem;

std::vector<std::string> mmcif_files() {
    std::vector<std::string> files;
    const fs::path root = fs::path(RINGCONF_SOURCE_DIR) / "tests" / "data" / "mmcif";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        const auto ends = [&](const std::string& tail) {
            return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (ends(".cif") || ends(".cif.gz")) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Cartn_x first: the library's lookup needs its first column to be there.
enum Column {
    x, group, auth_atom, label_atom, alt, auth_comp, label_comp, auth_asym, label_asym, auth_seq,
    label_seq, ins_code, y, z, occupancy, b_iso, type_symbol, model
};

// The library's text of column `preferred`, else of `fallback`, for one row.
std::string text_of(const cif::Table& table, cif::Table::Row& row, int preferred, int fallback = -1) {
    if (table.has_column(preferred)) return cif::as_string(row[preferred]);
    if (fallback >= 0 && table.has_column(fallback)) return cif::as_string(row[fallback]);
    return std::string();
}

// Same double, bit for bit; or both not read.
void expect_number(const cif::Table& table, cif::Table::Row& row, int column, bool has, double value,
                   const std::string& where) {
    const double expected = table.has_column(column) ? cif::as_number(row[column]) : NAN;
    ASSERT_EQ(has, !std::isnan(expected)) << where;
    if (has) {
        ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << where << " " << value;
    }
}

TEST(MmcifGemmiDifferential, EveryFieldOfEveryRowOfTheRealFiles) {
    const std::vector<std::string> files = mmcif_files();
    ASSERT_GE(files.size(), 40u);
    std::size_t rows_compared = 0;
    std::size_t files_without_coordinates = 0;
    std::size_t files_refused = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        Line_reader lines;
        ASSERT_TRUE(lines.open(path));
        const testing_support::Mmcif_reading mine = testing_support::read_rows(lines);

        cif::Document document;
        try {
            document = cif::read(gemmi::MaybeGzipped(path));
        } catch (const std::exception&) {
            // Refused by the library (a file without a data block): damaged
            // for the reader too, at its first line, with no row.
            EXPECT_EQ(mine.status, Mmcif_status::damaged);
            EXPECT_EQ(mine.stop_line, 1u);
            EXPECT_TRUE(mine.rows.empty());
            ++files_refused;
            continue;
        }
        cif::Block& block = document.blocks.at(0);
        cif::Table table = block.find("_atom_site.",
                                      {"Cartn_x", "?group_PDB", "?auth_atom_id", "?label_atom_id",
                                       "?label_alt_id", "?auth_comp_id", "?label_comp_id",
                                       "?auth_asym_id", "?label_asym_id", "?auth_seq_id",
                                       "?label_seq_id", "?pdbx_PDB_ins_code", "?Cartn_y", "?Cartn_z", "?occupancy", "?B_iso_or_equiv",
                                       "?type_symbol", "?pdbx_PDB_model_num"});
        if (!table.ok()) {
            // No _atom_site with coordinates in the first block.
            EXPECT_EQ(mine.status, Mmcif_status::no_coordinates);
            EXPECT_TRUE(mine.rows.empty());
            ++files_without_coordinates;
            continue;
        }
        ASSERT_EQ(mine.status, Mmcif_status::end);
        ASSERT_EQ(mine.rows.size(), table.length());

        std::uint64_t previous_line = 0;
        for (std::size_t i = 0; i < table.length(); ++i) {
            const testing_support::Mmcif_row& a = mine.rows[i];
            cif::Table::Row row = table[i];
            const std::string where = "row " + std::to_string(i);
            ASSERT_EQ(a.has_group, table.has_column(group)) << where;
            ASSERT_EQ(a.group, text_of(table, row, group)) << where;
            ASSERT_EQ(a.atom_name, text_of(table, row, auth_atom, label_atom)) << where;
            ASSERT_EQ(a.alt_id, text_of(table, row, alt)) << where;
            ASSERT_EQ(a.residue_name, text_of(table, row, auth_comp, label_comp)) << where;
            ASSERT_EQ(a.chain, text_of(table, row, auth_asym, label_asym)) << where;
            ASSERT_EQ(a.insertion_code, text_of(table, row, ins_code)) << where;
            ASSERT_EQ(a.element, text_of(table, row, type_symbol)) << where;

            const int seq = table.has_column(auth_seq) ? auth_seq : label_seq;
            const bool seq_read = table.has_column(seq) && !cif::is_null(row[seq]);
            ASSERT_EQ(a.has_residue_number, seq_read) << where;
            if (seq_read) {
                ASSERT_EQ(a.residue_number, cif::as_int(row[seq])) << where;
            }
            ASSERT_EQ(a.model_number, table.has_column(model) ? cif::as_int(row[model], 1) : 1)
                << where;

            expect_number(table, row, x, a.coordinates_read, a.x, where);
            expect_number(table, row, y, a.coordinates_read, a.y, where);
            expect_number(table, row, z, a.coordinates_read, a.z, where);
            expect_number(table, row, occupancy, a.has_occupancy, a.occupancy, where);
            expect_number(table, row, b_iso, a.has_b_factor, a.b_factor, where);

            ASSERT_GT(a.line_number, previous_line) << where;
            previous_line = a.line_number;
            ++rows_compared;
        }
    }
    RecordProperty("files", static_cast<int>(files.size()));
    RecordProperty("rows", static_cast<int>(rows_compared));
    std::printf(
        "compared %zu rows of %zu files, 18 columns each; %zu files without coordinates, %zu "
        "refused\n",
        rows_compared, files.size() - files_without_coordinates - files_refused,
        files_without_coordinates, files_refused);
}

}  // namespace
