#include "model/molecule.h"

#include <iomanip>
#include <iostream>

std::map<std::string, std::int16_t> Molecule::conformations = {{"UNANALYSED", 0},
                                                               {"UNDEFINIED", 1}};

Molecule::Molecule(std::string path)
    : file_path(std::move(path)),
      ligand_name(),
      conformation(conformation_code("UNANALYSED")),
      filled(false),
      analysed(false) {}

Molecule::~Molecule() = default;

std::string Molecule::translate_conformation() const {
    for (const auto& entry : conformations) {
        if (entry.second == conformation) return entry.first;
    }
    return std::string();
}

std::ostream& Molecule::print(std::ostream& out) {
    const std::string::size_type slash = file_path.rfind('/');
    const std::string file_name =
        slash == std::string::npos ? file_path : file_path.substr(slash + 1);
    out << file_name << ": " << translate_conformation() << std::endl;
    return out;
}

void Molecule::statistics(std::vector<Molecule*> molecules) {
    std::vector<std::uint64_t> counters(conformations.size(), 0);
    for (const Molecule* molecule : molecules) {
        ++counters[static_cast<std::size_t>(molecule->conformation)];
    }
    const std::uint64_t total = molecules.size();

    std::ostream& out = std::cout;
    const std::ios_base::fmtflags flags = out.flags();
    for (const auto& entry : conformations) {
        const std::uint64_t count = counters[static_cast<std::size_t>(entry.second)];
        const float share = static_cast<float>(count) / static_cast<float>(total) * 100.0f;
        out << std::left << std::setw(14) << (entry.first + ": ");
        out.flags(flags);
        out << count << " (" << static_cast<double>(share) << "%)" << std::endl;
    }
    out << std::left << std::setw(14) << "TOTAL: ";
    out.flags(flags);
    out << total << std::endl;
}

void Molecule::register_conformation(const std::string& name, std::int16_t code) {
    conformations.insert({name, code});
}

std::int16_t Molecule::conformation_code(const std::string& name) { return conformations[name]; }

bool Molecule::may_analyse() const {
    if (!filled) {
        std::cerr << "Molecule has to be filled before analysis!" << std::endl;
        return false;
    }
    if (analysed) {
        std::cerr << "Attempt to analyze the same molecule twice!" << std::endl;
        return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, Molecule& molecule) { return molecule.print(out); }
