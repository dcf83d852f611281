#ifndef RINGCONF_TESTS_PDB_ATOM_COMPARE_H
#define RINGCONF_TESTS_PDB_ATOM_COMPARE_H

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "pdb/atom.h"

namespace testing_support {

namespace detail {

inline std::uint64_t double_bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

template <typename T>
void note(std::ostringstream& out, const char* name, const T& expected, const T& actual) {
    if (!(expected == actual)) out << name << ": expected [" << expected << "], got [" << actual << "]; ";
}

inline void note_double(std::ostringstream& out, const char* name, double expected, double actual) {
    if (double_bits(expected) != double_bits(actual)) {
        out << name << ": expected " << expected << ", got " << actual << "; ";
    }
}

}  // namespace detail

// Every field that differs, doubles compared bit for bit; empty when the
// two atoms are the same.
inline std::string atom_differences(const Atom& expected, const Atom& actual) {
    std::ostringstream out;
    out.precision(17);
    detail::note_double(out, "x", expected.coordinates.x, actual.coordinates.x);
    detail::note_double(out, "y", expected.coordinates.y, actual.coordinates.y);
    detail::note_double(out, "z", expected.coordinates.z, actual.coordinates.z);
    detail::note(out, "line_number", expected.line_number, actual.line_number);
    detail::note(out, "record_type", expected.record_type, actual.record_type);
    detail::note(out, "serial_number", expected.serial_number, actual.serial_number);
    detail::note(out, "atom_name", expected.atom_name, actual.atom_name);
    detail::note(out, "alt_location", expected.alt_location, actual.alt_location);
    detail::note(out, "residue_name", expected.residue_name, actual.residue_name);
    detail::note(out, "chain_id", expected.chain_id, actual.chain_id);
    detail::note(out, "residue_number", expected.residue_number, actual.residue_number);
    detail::note(out, "insertion_code", expected.insertion_code, actual.insertion_code);
    detail::note_double(out, "occupancy", expected.occupancy, actual.occupancy);
    detail::note_double(out, "temperature_factor", expected.temperature_factor,
                        actual.temperature_factor);
    detail::note(out, "element", expected.element, actual.element);
    detail::note(out, "charge", expected.charge, actual.charge);
    detail::note(out, "has_occupancy", expected.has_occupancy, actual.has_occupancy);
    detail::note(out, "has_temperature_factor", expected.has_temperature_factor,
                 actual.has_temperature_factor);
    detail::note(out, "has_coordinates", expected.has_coordinates(), actual.has_coordinates());
    return out.str();
}

}  // namespace testing_support

#endif
