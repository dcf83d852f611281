// Loads and analyses an arbitrary PDB file against the example name lists.
// The first byte picks the ring type, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysers/benzene.h"
#include "analysers/cyclohexane.h"
#include "analysers/cyclopentane.h"
#include "driver/application.h"
#include "model/molecule.h"
#include "support.h"

namespace {

using Name_table = std::map<std::string, std::vector<std::vector<std::string>>>;

// The name lists of the example runs, in the form the name-list reader
// stores them.
Name_table table_of(const char* text) {
    Name_table table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string ligand, name;
        words >> ligand;
        std::vector<std::vector<std::string>>& positions = table[ligand];
        for (std::size_t p = 0; words >> name; ++p) {
            if (positions.size() == p) positions.emplace_back();
            positions[p].push_back(name);
        }
    }
    return table;
}

const char six_ring_names[] =
    "BEG C01 C02 C03 C04 C05 C06\n"
    "BEG C1 C2 C3 C4 C5 C6\n"
    "1C9 C1 C2 C3 C4 C5 C6\n"
    "JVE C16 C17 C19 C22 C21 C18\n"
    "JVE C8 N9 C10 C11 C13 C12\n"
    "LIG C9 C10 C11 C12 C13 C14\n"
    "336 C1 N12 C9 C6 C4 C13\n"
    "PHE CG CD1 CE1 CZ CE2 CD2\n"
    "PHE CG CD2 CE2 CZ CE1 CD1\n"
    "NAG C1 C2 C3 C4 C5 O5\n"
    "FX0 C10 C03 C01 C02 C04 C09\n";

const char five_ring_names[] =
    "BEG C28 C29 C30 C37 C34\n"
    "BEG CB8 CB9 CC0 CC7 CC4\n"
    "LIG N C7 N1 C8 N2\n"
    "PRO N CA CB CG CD\n"
    "HIS CG ND1 CE1 NE2 CD2\n"
    "FX0 C12 C13 C07 C04 C02\n";

Name_table* six_ring_table = nullptr;
Name_table* five_ring_table = nullptr;
fuzz_support::Memory_file* pdb_file = nullptr;
Application* application = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silence_program_output();
    six_ring_table = new Name_table(table_of(six_ring_names));
    five_ring_table = new Name_table(table_of(five_ring_names));
    pdb_file = new fuzz_support::Memory_file();
    static char* argv[] = {const_cast<char*>("ringconf"), nullptr};
    application = new Application(1, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int ring_type = data[0] % 3;
    pdb_file->assign(data + 1, size - 1);
    Molecule::atom_names = ring_type == 1 ? *five_ring_table : *six_ring_table;

    const std::string& path = pdb_file->path();
    Molecule* molecule = nullptr;
    switch (ring_type) {
        case 0:
            molecule = new Cyclohexane(path);
            break;
        case 1:
            molecule = new Cyclopentane(path);
            break;
        default:
            molecule = new Benzene(path);
            break;
    }
    if (application->process_file(molecule, path)) {
        // A kept molecule carries a registered conformation.
        const std::string name = molecule->translate_conformation();
        FUZZ_CHECK(!name.empty() && name != "UNANALYSED");
        std::ostringstream line;
        line << *molecule;
        FUZZ_CHECK(line.str() == path.substr(path.rfind('/') + 1) + ": " + name + "\n");
    }
    delete molecule;
    return 0;
}
