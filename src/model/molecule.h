#ifndef RINGCONF_MODEL_MOLECULE_H
#define RINGCONF_MODEL_MOLECULE_H

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

class Atom;

// Abstract root of every analysed molecule: one object per PDB file.
// Protocol: initialize once; if it succeeded, analyse once.
class Molecule {
public:
    // Conformation name -> code, in byte-wise name order. Created with
    // "UNANALYSED" = 0 and "UNDEFINIED" = 1; ring constructors add theirs.
    static std::map<std::string, std::int16_t> conformations;
    // Ligand name -> for each ring position, the atom names accepted there.
    // Filled from the name list by the driver.
    static std::map<std::string, std::vector<std::vector<std::string>>> atom_names;

    explicit Molecule(std::string path);
    virtual ~Molecule();

    // The registry name of the current code; "" when no entry carries it.
    virtual std::string translate_conformation() const;
    // Writes this molecule's report line: the file name, ": " and the
    // conformation name, then a line end.
    virtual std::ostream& print(std::ostream& out);
    virtual bool initialize(const std::vector<Atom*>& atoms) = 0;
    virtual bool analyse() = 0;

    std::int16_t get_conformation() const { return conformation; }

    // Writes one summary line per registered conformation, then the total,
    // to standard output.
    static void statistics(std::vector<Molecule*> molecules);

protected:
    // Adds the name with this code unless it is registered already.
    static void register_conformation(const std::string& name, std::int16_t code);
    // The registry code of a name (added with code 0 when absent).
    static std::int16_t conformation_code(const std::string& name);

    // The guards of analyse: false, with its message on standard error, when
    // the molecule is not filled or was analysed already.
    bool may_analyse() const;

    std::string file_path;
    std::string ligand_name;
    std::int16_t conformation;
    bool filled;
    bool analysed;
};

std::ostream& operator<<(std::ostream& out, Molecule& molecule);

#endif
