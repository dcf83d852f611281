#ifndef RINGCONF_MODEL_ELEMENTS_H
#define RINGCONF_MODEL_ELEMENTS_H

#include <array>
#include <cstdint>
#include <string_view>

// Chemical elements by atomic number (1 hydrogen .. 96 curium; 0 means
// "unknown"), with the single-bond covalent radii of Cordero et al.,
// "Covalent radii revisited", Dalton Trans. 2008, 2832-2838, in Angstrom.
//
// Where the paper gives several radii for one element, the table holds:
//   carbon     0.76 (sp3; the paper also gives sp2 0.73 and sp 0.69)
//   manganese  1.39 (low spin; high spin 1.61)
//   iron       1.32 (low spin; high spin 1.52)
//   cobalt     1.26 (low spin; high spin 1.50)
// The low-spin values are the smaller ones: they still bond the usual
// metal-ligand distances under the bonding rule of ring detection and make
// fewer contacts that are no bonds.

constexpr int unknown_element = 0;
constexpr int hydrogen_element = 1;
constexpr int last_element = 96;

// The atomic number of a one- or two-letter symbol, in any letter case
// ("C", "CL", "Cl", "cl"). "D" (deuterium) gives hydrogen. Anything else,
// blanks included, gives unknown_element.
int element_number(std::string_view symbol);

// The symbol of an atomic number as the periodic table writes it ("Cl"),
// empty for a number outside 1..last_element.
std::string_view element_symbol(int number);

namespace element_tables {
// Index = atomic number: the covalent radius (0 for index 0).
extern const std::array<double, last_element + 1> radius;
// Index = character code: the atomic number of that one-letter symbol, in
// any letter case, or 0.
extern const std::array<std::uint8_t, 256> one_letter;
}  // namespace element_tables

// The covalent radius of an atomic number in Angstrom, 0 for a number outside
// 1..last_element.
inline double covalent_radius(int number) {
    if (number < 1 || number > last_element) return 0.0;
    return element_tables::radius[static_cast<std::size_t>(number)];
}

// The element of an atom from its record.
//
// The element field (PDB columns 77-78, mmCIF type_symbol) decides when,
// with its blanks trimmed, it is a symbol element_number knows. Otherwise
// (blank, or something else: some files carry other text in those columns,
// such as the last characters of an old-style entry code and serial) the
// name decides.
// - pdb_name_columns: `name` is the 4-column PDB name field (columns 13-16;
//   a shorter one counts as padded with blanks on the right). The symbol
//   stands right-justified in columns 13-14:
//   * column 13 blank or a digit: the one-letter element in column 14
//     (" CA " carbon, "1HB " hydrogen);
//   * column 13 'H' or 'D' and all four columns filled: hydrogen. A
//     four-character hydrogen name such as "HG21" or "HD11" starts in
//     column 13 and is no mercury or holmium;
//   * otherwise, when the element field is blank or empty (as simulation
//     packages write PDB files, names starting in column 13), the name is an
//     element's one-letter symbol followed by a position ("CD1 " carbon,
//     "HE2 " hydrogen, "NE2 " nitrogen, "SG  " sulfur), unless
//     `alone_in_residue` and the name is exactly a known two-letter symbol
//     ("ZN", "CA" of a calcium ion residue);
//   * otherwise the two-letter element of columns 13-14 when it is known
//     ("CA  " calcium, "FE1 " iron), else the one-letter element of
//     column 13 ("C1  ", "HB2 ").
// - otherwise (a name token, as in mmCIF): the leading letters after any
//   blanks. The one-letter element of the first letter when it is known,
//   else the two-letter element of the first two letters when that is known
//   ("CA" carbon, "FE" fluorine, "ZN" zinc, "MG" magnesium). A token that
//   names a two-letter element whose first letter is an element itself needs
//   the element field.
// Whatever cannot be read this way gives unknown_element.
// `alone_in_residue`: the atom is its residue's only atom, or bears the
// residue's name.
int element_of_record(std::string_view element_field, std::string_view name,
                      bool pdb_name_columns, bool alone_in_residue);

// The same, told at once for the element fields nearly every record has:
// one letter, alone or after a blank, that is an element's symbol.
inline int element_of(std::string_view element_field, std::string_view name,
                      bool pdb_name_columns, bool alone_in_residue = false) {
    const std::size_t size = element_field.size();
    if (size == 1 || (size == 2 && element_field[0] == ' ')) {
        const int element =
            element_tables::one_letter[static_cast<unsigned char>(element_field[size - 1])];
        if (element != unknown_element) return element;
    }
    return element_of_record(element_field, name, pdb_name_columns, alone_in_residue);
}

#endif
