#include "model/elements.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

struct Element {
    const char* symbol;
    double radius;
};

// Index = atomic number. Radii: Cordero et al. 2008, Table 2 (see elements.h
// for the choices among several values).
constexpr std::array<Element, last_element + 1> table{{
    {"", 0.0},    {"H", 0.31},  {"He", 0.28}, {"Li", 1.28}, {"Be", 0.96}, {"B", 0.84},
    {"C", 0.76},  {"N", 0.71},  {"O", 0.66},  {"F", 0.57},  {"Ne", 0.58}, {"Na", 1.66},
    {"Mg", 1.41}, {"Al", 1.21}, {"Si", 1.11}, {"P", 1.07},  {"S", 1.05},  {"Cl", 1.02},
    {"Ar", 1.06}, {"K", 2.03},  {"Ca", 1.76}, {"Sc", 1.70}, {"Ti", 1.60}, {"V", 1.53},
    {"Cr", 1.39}, {"Mn", 1.39}, {"Fe", 1.32}, {"Co", 1.26}, {"Ni", 1.24}, {"Cu", 1.32},
    {"Zn", 1.22}, {"Ga", 1.22}, {"Ge", 1.20}, {"As", 1.19}, {"Se", 1.20}, {"Br", 1.20},
    {"Kr", 1.16}, {"Rb", 2.20}, {"Sr", 1.95}, {"Y", 1.90},  {"Zr", 1.75}, {"Nb", 1.64},
    {"Mo", 1.54}, {"Tc", 1.47}, {"Ru", 1.46}, {"Rh", 1.42}, {"Pd", 1.39}, {"Ag", 1.45},
    {"Cd", 1.44}, {"In", 1.42}, {"Sn", 1.39}, {"Sb", 1.39}, {"Te", 1.38}, {"I", 1.39},
    {"Xe", 1.40}, {"Cs", 2.44}, {"Ba", 2.15}, {"La", 2.07}, {"Ce", 2.04}, {"Pr", 2.03},
    {"Nd", 2.01}, {"Pm", 1.99}, {"Sm", 1.98}, {"Eu", 1.98}, {"Gd", 1.96}, {"Tb", 1.94},
    {"Dy", 1.92}, {"Ho", 1.92}, {"Er", 1.89}, {"Tm", 1.90}, {"Yb", 1.87}, {"Lu", 1.87},
    {"Hf", 1.75}, {"Ta", 1.70}, {"W", 1.62},  {"Re", 1.51}, {"Os", 1.44}, {"Ir", 1.41},
    {"Pt", 1.36}, {"Au", 1.36}, {"Hg", 1.32}, {"Tl", 1.45}, {"Pb", 1.46}, {"Bi", 1.48},
    {"Po", 1.40}, {"At", 1.50}, {"Rn", 1.50}, {"Fr", 2.60}, {"Ra", 2.21}, {"Ac", 2.15},
    {"Th", 2.06}, {"Pa", 2.00}, {"U", 1.96},  {"Np", 1.90}, {"Pu", 1.87}, {"Am", 1.80},
    {"Cm", 1.69},
}};

constexpr char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Symbol lookup without a search: slot 27 * first letter + second letter
// (0 for none, 1..26 for A..Z) holds the atomic number.
constexpr std::size_t slot(char first, char second) {
    return static_cast<std::size_t>(upper(first) - 'A') * 27 +
           (second == '\0' ? 0 : static_cast<std::size_t>(upper(second) - 'A') + 1);
}

constexpr std::array<std::uint8_t, 26 * 27> make_lookup() {
    std::array<std::uint8_t, 26 * 27> lookup{};
    for (std::size_t z = 1; z < table.size(); ++z) {
        const char* s = table[z].symbol;
        lookup[slot(s[0], s[1])] = static_cast<std::uint8_t>(z);
    }
    lookup[slot('D', '\0')] = hydrogen_element;
    return lookup;
}

constexpr std::array<std::uint8_t, 26 * 27> lookup = make_lookup();

// The one-letter symbols by character code, so that a single letter is one
// look-up.
constexpr std::array<std::uint8_t, 256> make_single() {
    std::array<std::uint8_t, 256> single{};
    for (int c = 0; c < 256; ++c) {
        const char letter = static_cast<char>(c);
        if (is_letter(letter)) single[static_cast<std::size_t>(c)] = lookup[slot(letter, '\0')];
    }
    return single;
}

constexpr std::array<std::uint8_t, 256> single = make_single();

int one_letter(char c) { return single[static_cast<unsigned char>(c)]; }
int two_letters(char a, char b) {
    return is_letter(a) && is_letter(b) ? lookup[slot(a, b)] : unknown_element;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool is_blank(std::string_view field) {
    for (const char c : field) {
        if (c != ' ') return false;
    }
    return true;
}

int from_pdb_columns(std::string_view name, bool blank_field, bool alone_in_residue) {
    const char c13 = name.size() > 0 ? name[0] : ' ';
    const char c14 = name.size() > 1 ? name[1] : ' ';
    if (c13 == ' ' || is_digit(c13)) return one_letter(c14);
    if (!is_letter(c13)) return unknown_element;
    if (blank_field) {
        // As simulation packages write them: a symbol, then a position.
        if (alone_in_residue && trimmed(name).size() == 2) {
            const int two = two_letters(c13, c14);
            if (two != unknown_element) return two;
        }
        return one_letter(c13);
    }
    const char first = upper(c13);
    if ((first == 'H' || first == 'D') && name.size() >= 4 && name[0] != ' ' && name[1] != ' ' &&
        name[2] != ' ' && name[3] != ' ')
        return hydrogen_element;
    const int two = two_letters(c13, c14);
    return two != unknown_element ? two : one_letter(c13);
}

int from_token(std::string_view name) {
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    if (name.empty() || !is_letter(name[0])) return unknown_element;
    const int one = one_letter(name[0]);
    if (one != unknown_element) return one;
    return name.size() > 1 ? two_letters(name[0], name[1]) : unknown_element;
}

// element_number of the field with its blanks trimmed. Fields are mostly
// the two PDB columns (" C", "FE", "  ") or empty, so those sizes are read
// directly.
int element_of_field(std::string_view field) {
    if (field.size() == 2) {
        const char a = field[0];
        const char b = field[1];
        if (a == ' ') return one_letter(b);  // a blank b gives unknown too
        if (b == ' ') return one_letter(a);
        return two_letters(a, b);
    }
    if (field.size() < 2) return field.empty() ? unknown_element : one_letter(field[0]);
    return element_number(trimmed(field));
}

}  // namespace

int element_number(std::string_view symbol) {
    if (symbol.size() == 1) return one_letter(symbol[0]);
    if (symbol.size() == 2) return two_letters(symbol[0], symbol[1]);
    return unknown_element;
}

std::string_view element_symbol(int number) {
    if (number < 1 || number > last_element) return {};
    return table[static_cast<std::size_t>(number)].symbol;
}

namespace element_tables {

namespace {
constexpr std::array<double, last_element + 1> radii() {
    std::array<double, last_element + 1> r{};
    for (std::size_t z = 0; z < table.size(); ++z) r[z] = table[z].radius;
    return r;
}
}  // namespace

const std::array<double, last_element + 1> radius = radii();
const std::array<std::uint8_t, 256> one_letter = single;

}  // namespace element_tables

int element_of_record(std::string_view element_field, std::string_view name,
                      bool pdb_name_columns, bool alone_in_residue) {
    const int from_field = element_of_field(element_field);
    if (from_field != unknown_element) return from_field;
    return pdb_name_columns ? from_pdb_columns(name, is_blank(element_field), alone_in_residue)
                            : from_token(name);
}
