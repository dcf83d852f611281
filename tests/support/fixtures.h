#ifndef RINGCONF_TESTS_FIXTURES_H
#define RINGCONF_TESTS_FIXTURES_H

// Small fixtures shared by several test programs.

#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace testing_support {

// A flat six-membered ring of ligand BEN.
inline const char* const benzene_pdb =
    "HETATM    1  C1  BEN A   1       1.390   0.000   0.000  1.00  0.00           C  \n"
    "HETATM    2  C2  BEN A   1       0.695   1.204   0.000  1.00  0.00           C  \n"
    "HETATM    3  C3  BEN A   1      -0.695   1.204   0.000  1.00  0.00           C  \n"
    "HETATM    4  C4  BEN A   1      -1.390   0.000   0.000  1.00  0.00           C  \n"
    "HETATM    5  C5  BEN A   1      -0.695  -1.204   0.000  1.00  0.00           C  \n"
    "HETATM    6  C6  BEN A   1       0.695  -1.204   0.000  1.00  0.00           C  \n";

// The path of the name list of the real structures in examples/pdb for a
// ring type ("benzene", "cyclohexane", "cyclopentane"): examples/names_*.txt.
inline std::string example_names_path(const std::string& ring_type) {
    return source_dir() + "/examples/names_" + ring_type + ".txt";
}

// The content of that name list.
inline std::string example_names(const std::string& ring_type) {
    return read_file(example_names_path(ring_type));
}

// The rows of a TSV table, header left out, each as its fields.
inline std::vector<std::vector<std::string>> tsv_rows(const std::string& tsv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(tsv);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> row;
        std::istringstream fields(line + "\t");
        std::string field;
        while (std::getline(fields, field, '\t')) row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace testing_support

#endif
