#include "report/usage.h"

namespace {

// The options added after the first release, after all the lines above,
// which stay as they were.
void write_usage_of_added_options(std::ostream& out) {
    out << "   -f --format=FORMAT" << std::endl;
    out << "      write the report as text (the default), tsv (one table) or json (one document); "
           "tsv and json"
        << std::endl;
    out << "      add the Cremer-Pople parameters (Q, theta, phi) and descriptor of every ring"
        << std::endl;
    out << "   -m --method=METHOD" << std::endl;
    out << "      rules (the default): the conformations above; cremer-pople: list and count the "
           "class of each"
        << std::endl;
    out << "      ring's Cremer-Pople descriptor (e.g. CHAIR 4C1)" << std::endl;
    out << "   -e --every-residue" << std::endl;
    out << "      analyse every residue of each file whose name is in the name list (whole "
           "entries), each"
        << std::endl;
    out << "      model and each alternate location; one result per ring" << std::endl;
    out << "   -d --detect" << std::endl;
    out << "      find the rings in every residue from the atoms' distances (implies -e; -n "
           "becomes optional and"
        << std::endl;
    out << "      pins the ring atoms of the residues it names)" << std::endl;
    out << "   -j --jobs=N" << std::endl;
    out << "      analyse N files at a time (default: one per processor); the output is the same "
           "for every N"
        << std::endl;
    out << "   -p --plot=FILE" << std::endl;
    out << "      also write an SVG picture of the puckering of every ring analysed to FILE"
        << std::endl;
    out << "   --order=auto|positional" << std::endl;
    out << "      auto (the default): carbohydrate rings (one ring oxygen, carbons C<a>..C<b>) and "
           "nucleotide sugars"
        << std::endl;
    out << "      (C1'..C4' O4') are numbered from the ring oxygen and their codes written with "
           "locants (B3,O);"
        << std::endl;
    out << "      positional: every ring is numbered as listed or found" << std::endl;
    out << "   -V --version" << std::endl;
    out << "      display the version" << std::endl;
}

// The form without any list, after everything above.
void write_usage_without_lists(std::ostream& out, const char* program) {
    out << "Without lists:" << std::endl;
    out << "   " << program << " -d [--(ring_type)] [-f tsv|json] [FILE|FOLDER ...]" << std::endl;
    out << "      find and classify the rings of the structure files named and of those below "
           "the folders"
        << std::endl;
    out << "      (.pdb, .ent, .cif, .mmcif, also .gz); without a ring type every five- and "
           "six-membered ring."
        << std::endl;
    out << "      Files and folders may follow -i in every mode that -e, -d, -f tsv|json or -m "
           "choose, or stand"
        << std::endl;
    out << "      in for -i; -i - reads the input list from standard input" << std::endl;
}

}  // namespace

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
    write_usage_of_added_options(out);
    write_usage_without_lists(out, program);
}
