#ifndef RINGCONF_BENCH_REFERENCE_READER_H
#define RINGCONF_BENCH_REFERENCE_READER_H

// What the record-reading benchmark measures read_pdb_record against: a
// plain reader that reads every number by `>>` from a std::istringstream
// holding only the columns of its field (x, y, z from one stream over
// columns 31-54), and the real records it reads. The unit tests check
// read_pdb_record against a reader of the same rules.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "model/atom.h"
#include "readers/pdb_record.h"

namespace bench_reference {

// A stream over the given columns (1-based, inclusive; cut at the line end),
// reading as the classic locale does.
inline std::istringstream field_stream(const std::string& line, std::size_t first,
                                       std::size_t last) {
    std::istringstream in(line.substr(first - 1, last - first + 1));
    in.imbue(std::locale::classic());
    return in;
}

// The fields read_pdb_record reads, by the same rules, into the same atom
// view (its text fields point into `line`).
inline Record_problem read_record(const std::string& line, Atom& atom) {
    atom = Atom();
    atom.atom_name = "    ";
    atom.residue_name = "   ";
    atom.alt_location = atom.chain = atom.insertion_code = " ";
    const std::size_t length = line.size();
    if (length <= 52) return Record_problem::too_short;
    {
        std::istringstream in = field_stream(line, 7, 11);
        int serial = 0;
        if (!(in >> serial)) return Record_problem::bad_serial;
    }
    const std::string_view view(line);
    atom.atom_name = view.substr(12, 4);
    atom.alt_location = view.substr(16, 1);
    atom.residue_name = view.substr(17, 3);
    atom.chain = view.substr(21, 1);
    {
        std::istringstream in = field_stream(line, 23, 26);
        in >> atom.residue_number;
    }
    atom.insertion_code = view.substr(26, 1);
    if (length >= 78) atom.element = view.substr(76, 2);
    std::istringstream in = field_stream(line, 31, 54);
    if (!(in >> atom.coordinates.x >> atom.coordinates.y >> atom.coordinates.z)) {
        return Record_problem::bad_coordinates;
    }
    atom.coordinates_read = true;
    return Record_problem::none;
}

// The ATOM and HETATM lines of every examples/pdb/*.pdb below `source_root`,
// file by file in name order.
inline std::vector<std::string> example_records(const std::string& source_root) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(source_root) / "examples" / "pdb")) {
        if (entry.path().extension() == ".pdb") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> lines;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (is_pdb_atom_record(line)) lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace bench_reference

#endif
