#include "report/usage.h"

void write_usage(std::ostream& out, const char* program) {
    out << "Usage:" << std::endl;
    out << "   " << program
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
