#ifndef RINGCONF_TESTS_FIXTURES_H
#define RINGCONF_TESTS_FIXTURES_H

// Small fixtures shared by several test programs.

#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace testing_support {

// A flat six-membered ring of ligand BEN.
inline const char* const benzene_pdb =
    "HETATM    1  C1  BEN A   1       1.390   0.000   0.000  1.00  0.00           C  \n"
    "HETATM    2  C2  BEN A   1       0.695   1.204   0.000  1.00  0.00           C  \n"
    "HETATM    3  C3  BEN A   1      -0.695   1.204   0.000  1.00  0.00           C  \n"
    "HETATM    4  C4  BEN A   1      -1.390   0.000   0.000  1.00  0.00           C  \n"
    "HETATM    5  C5  BEN A   1      -0.695  -1.204   0.000  1.00  0.00           C  \n"
    "HETATM    6  C6  BEN A   1       0.695  -1.204   0.000  1.00  0.00           C  \n";

// The name lists of the real structures in examples/pdb, one per ring type.
inline const char* const real_benzene_names =
    "BEG C01 C02 C03 C04 C05 C06\n"
    "BEG C1 C2 C3 C4 C5 C6\n"
    "1C9 C1 C2 C3 C4 C5 C6\n"
    "JVE C16 C17 C19 C22 C21 C18\n"
    "LIG C9 C10 C11 C12 C13 C14\n"
    "336 C17 C29 C30 N32 C39 C41\n"
    "PHE CG CD1 CE1 CZ CE2 CD2\n"
    "TYR CG CD1 CE1 CZ CE2 CD2\n"
    "TRP CD2 CE2 CZ2 CH2 CZ3 CE3\n"
    "478 C8 C9 C11 C13 C12 C10\n"
    "PH8 CG CD1 CE1 CZ CE2 CD2\n";

inline const char* const real_cyclohexane_names =
    "JVE C8 N9 C10 C11 C13 C12\n"
    "336 C1 N12 C9 C6 C4 C13\n"
    "NAG C1 C2 C3 C4 C5 O5\n"
    "FX0 C10 C03 C01 C02 C04 C09\n";

inline const char* const real_cyclopentane_names =
    "BEG C28 C29 C30 C37 C34\n"
    "BEG CB8 CB9 CC0 CC7 CC4\n"
    "JVE C23 C24 C27 N28 N25\n"
    "LIG N C7 N1 C8 N2\n"
    "PRO N CA CB CG CD\n"
    "TRP CG CD1 NE1 CE2 CD2\n"
    "478 C1 C4 C2 C25 O6\n"
    "HIS CG ND1 CE1 NE2 CD2\n"
    "FX0 C12 C13 C07 C04 C02\n";

// Captures standard error for the lifetime of the object.
class Captured_stderr {
  public:
    Captured_stderr() : saved(std::cerr.rdbuf(text.rdbuf())) {}
    ~Captured_stderr() { std::cerr.rdbuf(saved); }
    std::string str() const { return text.str(); }

  private:
    std::ostringstream text;
    std::streambuf* saved;
};

}  // namespace testing_support

#endif
