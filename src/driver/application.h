#ifndef RINGCONF_DRIVER_APPLICATION_H
#define RINGCONF_DRIVER_APPLICATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "driver/line_reader.h"

class Atom;
class Molecule;

// The whole program: command line, name list, the run over the input list
// and the report.
class Application {
public:
    Application(int argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Parses the command line, reads the name list, analyses every file of
    // the input list and prints the report. Returns the exit status.
    int run();

    // Returns only when the command line is valid; for help and for every
    // command-line error it ends the process itself.
    void parse_options();
    // Writes the usage text to standard output.
    void help() const;

    // Reads the name list into Molecule::atom_names; false when it cannot be
    // opened.
    bool read_atom_names();

    // Appends one atom per ATOM/HETATM record of the file; false when the
    // file cannot be opened.
    bool read_PDB(std::string& path, std::vector<Atom*>& atoms);
    // Loads, initialises and analyses one molecule; false (after the
    // "ommited" line) when any step failed.
    bool process_file(Molecule* molecule, std::string path);

    // Prints the list and/or the summary of the given molecules.
    void results(std::vector<Molecule*> list);

    // The molecule of the chosen ring type for one input-list line.
    Molecule* create_molecule(const std::string& path) const;

private:
    // Ends the process after a command-line error: the message, an empty
    // line and the usage text on standard output, exit status 1.
    [[noreturn]] void fail(const char* message) const;

    std::vector<Molecule*> molecules;
    std::int32_t argc;
    char** argv;
    bool show_summary;
    bool show_list;
    std::int32_t analysis_type;
    std::string input_list;
    std::string name_list;

    Line_reader pdb_reader;
    std::vector<Atom*> atoms;  // the atoms of the file being loaded
};

#endif
