#include "driver/application.h"

#include <getopt.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>

#include "analysers/benzene.h"
#include "analysers/cyclohexane.h"
#include "analysers/cyclopentane.h"
#include "model/molecule.h"
#include "pdb/atom.h"
#include "pdb/helper_functions.h"

std::map<std::string, std::vector<std::vector<std::string>>> Molecule::atom_names;

namespace {

// Ring-type codes of analysis_type.
constexpr std::int32_t cyclohexane_type = 0;
constexpr std::int32_t cyclopentane_type = 1;
constexpr std::int32_t benzene_type = 2;

// A list file that names a directory can be opened by the system, but holds
// no lines: it is treated as a file that cannot be opened.
bool is_directory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool open_list(std::ifstream& file, const std::string& path) {
    if (is_directory(path)) return false;
    file.open(path);
    return file.is_open();
}

// A record line starts with exactly "ATOM  " or "HETATM".
bool is_coordinate_record(std::string_view line) {
    return line.size() >= 6 && (line.compare(0, 6, "ATOM  ") == 0 ||
                                line.compare(0, 6, "HETATM") == 0);
}

}  // namespace

Application::Application(int argc_, char** argv_)
    : molecules(),
      argc(argc_),
      argv(argv_),
      show_summary(true),
      show_list(true),
      analysis_type(-1),
      input_list(),
      name_list() {}

Application::~Application() {
    for (Molecule* molecule : molecules) delete molecule;
    for (Atom* atom : atoms) delete atom;
}

int Application::run() {
    parse_options();
    if (!read_atom_names()) return 1;

    std::ifstream list;
    if (!open_list(list, input_list)) {
        std::cerr << "Error while opening file " << input_list << std::endl;
        return 1;
    }
    std::string line;
    while (std::getline(list, line)) {
        Molecule* molecule = create_molecule(line);
        if (process_file(molecule, line)) {
            molecules.push_back(molecule);
        } else {
            delete molecule;
        }
    }
    results(molecules);
    return 0;
}

Molecule* Application::create_molecule(const std::string& path) const {
    switch (analysis_type) {
        case cyclohexane_type:
            return new Cyclohexane(path);
        case cyclopentane_type:
            return new Cyclopentane(path);
        default:
            return new Benzene(path);
    }
}

void Application::parse_options() {
    // Built on every call: the ring-type rows point into this object, so a
    // table kept from an earlier call would store into another Application.
    const struct option long_opt[] = {
        {"help", no_argument, nullptr, 'h'},
        {"cyclohexane", no_argument, &analysis_type, cyclohexane_type},
        {"cyclopentane", no_argument, &analysis_type, cyclopentane_type},
        {"benzene", no_argument, &analysis_type, benzene_type},
        {"list", no_argument, nullptr, 'l'},
        {"summary", no_argument, nullptr, 's'},
        {"all", no_argument, nullptr, 'a'},
        {"input_list", required_argument, nullptr, 'i'},
        {"name_list", required_argument, nullptr, 'n'},
        {nullptr, 0, nullptr, 0},
    };

    bool ring_type_given = false;
    bool report_option_given = false;
    for (;;) {
        const int option = getopt_long(argc, argv, "hlsai:n:", long_opt, nullptr);
        switch (option) {
            case -1:
                if (!input_list.empty() && analysis_type != -1) return;
                fail("Some required arguments are missing!");
            case 'h':
                help();
                std::exit(0);
            case 0:
                if (ring_type_given) fail("Single and valid molecule type is required!");
                ring_type_given = true;
                break;
            case 'l':
            case 's':
            case 'a':
                if (report_option_given) fail("Only one of -l/-s/-a options can be specified!");
                report_option_given = true;
                if (option == 'l') show_summary = false;
                if (option == 's') show_list = false;
                break;
            case 'i':
                input_list = optarg;
                break;
            case 'n':
                name_list = optarg;
                break;
            default:
                fail("Terminating...");
        }
    }
}

void Application::fail(const char* message) const {
    std::cout << message << std::endl << std::endl;
    help();
    std::exit(1);
}

void Application::help() const {
    std::ostream& out = std::cout;
    out << "Usage:" << std::endl;
    out << "   " << argv[0]
        << " [-h] -i file_list.txt -n name_list.txt --(ring_type) [-l | -s | -a]" << std::endl;
    out << std::endl;
    out << "Requried:" << std::endl;
    out << "   -i --input_list=FILE" << std::endl;
    out << "      read list of molecules to process from FILE - each line is treated as path to "
           "single PDB file"
        << std::endl;
    out << "   -n --name_list=FILE" << std::endl;
    out << "      read list of names of atom ring from FILE. Each line represent one ligand, first "
           "word on the"
        << std::endl;
    out << "      line is treated as ligand name, all the following words are treated as atom "
           "names (if ligand is"
        << std::endl;
    out << "      not known or if name of the atom is not found in this list, processed atom will "
           "be ommited)."
        << std::endl;
    out << "      In case of multiple name variations, more lines with the same ligand name has "
           "to be present."
        << std::endl;
    out << "      Atom order matters!" << std::endl;
    out << "   --(ring_type)" << std::endl;
    out << "      perform analysis of this type of molecule ring" << std::endl;
    out << "      currently supported:" << std::endl;
    out << "         --cyclohexane" << std::endl;
    out << "         --cyclopentane" << std::endl;
    out << "         --benzene" << std::endl;
    out << "Optional:" << std::endl;
    out << "   -h --help" << std::endl;
    out << "      display this help" << std::endl;
    out << "   -l --list" << std::endl;
    out << "      display results only as a list of molecules and their conformations" << std::endl;
    out << "   -s --summary" << std::endl;
    out << "      display results only as a short summary of relative occurances of conformations "
           "among tested molecules"
        << std::endl;
    out << "   -a --all" << std::endl;
    out << "      display both list and summary (turned on by default, unless one of -l/-s "
           "options is detected)"
        << std::endl;
}

bool Application::read_atom_names() {
    const std::size_t expected =
        analysis_type == cyclopentane_type ? std::size_t{5} : std::size_t{6};

    std::ifstream file;
    if (!open_list(file, name_list)) {
        std::cerr << "Could not open file " << name_list << "..." << std::endl;
        return false;
    }

    std::string line;
    std::vector<std::string_view> words;
    std::uint64_t number = 0;
    while (std::getline(file, line)) {
        ++number;
        words.clear();
        const std::string_view text(line);
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && is_c_space(text[i])) ++i;
            const std::size_t start = i;
            while (i < text.size() && !is_c_space(text[i])) ++i;
            if (i > start) words.push_back(text.substr(start, i - start));
        }
        if (words.empty()) {
            std::cerr << name_list << ": Wrong syntax on line nr. " << number << "..." << std::endl;
            continue;
        }
        const std::size_t found = words.size() - 1;
        if (found != expected) {
            std::cerr << name_list << ": Wrong number of atom names on line nr. " << number
                      << " (expected " << expected << ", was " << found << "), entry ommited..."
                      << std::endl;
            continue;
        }
        std::vector<std::vector<std::string>>& positions =
            Molecule::atom_names[std::string(words[0])];
        for (std::size_t p = 0; p < expected; ++p) {
            if (positions.size() == p) positions.emplace_back();
            positions[p].emplace_back(words[p + 1]);
        }
    }
    return true;
}

bool Application::read_PDB(std::string& path, std::vector<Atom*>& list) {
    // No file name holds a NUL byte: such a line must not open the file
    // named by its part before the NUL.
    if (path.find('\0') != std::string::npos || !pdb_reader.open(path)) {
        std::cerr << "Could not open file " << path << "..." << std::endl;
        return false;
    }
    std::uint64_t number = 1;
    std::string_view line;
    while (pdb_reader.next_line(line)) {
        if (is_coordinate_record(line)) {
            Atom* atom = new Atom();
            atom->set_line_number(number);
            atom->read_entry(line);
            list.push_back(atom);
        }
        ++number;
    }
    if (pdb_reader.damaged()) {
        std::cerr << path << ": damaged gzip data, reading stopped after line "
                  << pdb_reader.line_count() << std::endl;
    }
    pdb_reader.close();
    return true;
}

bool Application::process_file(Molecule* molecule, std::string path) {
    bool kept = false;
    if (read_PDB(path, atoms) && molecule->initialize(atoms)) {
        kept = molecule->analyse();
    }
    if (!kept) std::cout << path << ": ommited\n";
    for (Atom* atom : atoms) delete atom;
    atoms.clear();
    return kept;
}

void Application::results(std::vector<Molecule*> list) {
    if (show_list) {
        for (Molecule* molecule : list) std::cout << *molecule;
        if (show_summary) std::cout << std::endl;
    }
    if (show_summary) {
        if (list.empty()) {
            std::cout << "No molecules detected!" << std::endl;
        } else {
            std::cout << "SUMMARY" << std::endl;
            std::cout << "-------" << std::endl;
            Molecule::statistics(list);
        }
    }
}
