// Reads arbitrary bytes as the ligand atom-name list of a cyclohexane run and
// checks the shape of what was stored.
#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/application.h"
#include "model/molecule.h"
#include "support.h"

namespace {

fuzz_support::Memory_file* names_file = nullptr;
Application* application = nullptr;

bool has_white_space(const std::string& word) {
    for (const char c : word) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n') return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silence_program_output();
    names_file = new fuzz_support::Memory_file();
    // One application for the whole process, parsed once, as in the program.
    static std::string path = names_file->path();
    static char* argv[] = {const_cast<char*>("ringconf"), const_cast<char*>("--cyclohexane"),
                           const_cast<char*>("-i"), const_cast<char*>("inputs.txt"),
                           const_cast<char*>("-n"), path.data(), nullptr};
    application = new Application(6, argv);
    application->parse_options();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    names_file->assign(data, size);
    Molecule::atom_names.clear();
    FUZZ_CHECK(application->read_atom_names());

    for (const auto& [ligand, positions] : Molecule::atom_names) {
        FUZZ_CHECK(!ligand.empty() && !has_white_space(ligand));
        FUZZ_CHECK(positions.size() == 6);
        for (const auto& names : positions) {
            FUZZ_CHECK(!names.empty() && names.size() == positions[0].size());
            for (const std::string& name : names) {
                FUZZ_CHECK(!name.empty() && !has_white_space(name));
            }
        }
    }
    return 0;
}
