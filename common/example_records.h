#ifndef RINGCONF_COMMON_EXAMPLE_RECORDS_H
#define RINGCONF_COMMON_EXAMPLE_RECORDS_H

// The lines of the real PDB files shipped in examples/pdb, for the record
// tests.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace example_support {

// Every line of every examples/pdb/*.pdb below `source_root`, file by file
// in name order; with `records_only`, just the ATOM and HETATM lines.
inline std::vector<std::string> example_pdb_lines(const std::string& source_root,
                                                  bool records_only) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(source_root) / "examples" / "pdb")) {
        if (entry.path().extension() == ".pdb") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    std::vector<std::string> lines;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const bool record = line.compare(0, 6, "ATOM  ") == 0 || line.compare(0, 6, "HETATM") == 0;
            if (record || !records_only) lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace example_support

#endif
