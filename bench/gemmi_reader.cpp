// Baseline for the whole-process benchmark: loads every structure file named
// in an input list (one path per line; PDB, or mmCIF for names ending in .cif)
// into a structure with the gemmi library and prints the total atom count, so
// that nothing of the reading is skipped.
// Built by run_bench.sh when the library's headers are installed.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include <gemmi/mmread.hpp>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " INPUT_LIST\n";
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::cerr << "cannot open " << argv[1] << "\n";
        return 2;
    }
    std::size_t atoms = 0;
    std::size_t refused = 0;
    std::string path;
    while (std::getline(list, path)) {
        if (path.empty()) continue;
        try {
            const gemmi::Structure structure = gemmi::read_structure_file(path);
            for (const gemmi::Model& model : structure.models)
                for (const gemmi::Chain& chain : model.chains)
                    for (const gemmi::Residue& residue : chain.residues)
                        atoms += residue.atoms.size();
        } catch (const std::exception& error) {
            // Some real files carry old-style columns the library refuses.
            std::cerr << path << ": " << error.what() << "\n";
            ++refused;
        }
    }
    std::printf("%zu atoms, %zu files refused\n", atoms, refused);
    return 0;
}
