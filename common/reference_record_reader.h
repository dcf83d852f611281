#ifndef RINGCONF_COMMON_REFERENCE_RECORD_READER_H
#define RINGCONF_COMMON_REFERENCE_RECORD_READER_H

// A deliberately plain record reader: every number is read by `>>` from a
// std::istringstream that holds only the columns of its field, and x, y, z
// are read from one stream over columns 31-54. It is slow and obviously
// right, which is what read_pdb_record is checked against.

#include <cstdint>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include "model/atom.h"
#include "readers/pdb_record.h"

namespace reference {

// The fields read_pdb_record keeps, as owned strings.
struct Record {
    Record_problem problem = Record_problem::none;
    std::string atom_name = "    ";
    std::string alt_location = " ";
    std::string residue_name = "   ";
    std::string chain = " ";
    std::string insertion_code = " ";
    std::string element;
    std::int32_t residue_number = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    bool coordinates_read = false;
};

// A stream over the given columns (1-based, inclusive; cut at the line end),
// reading as the classic locale does.
inline std::istringstream field_stream(const std::string& line, std::size_t first,
                                       std::size_t last) {
    std::istringstream in(line.substr(first - 1, last - first + 1));
    in.imbue(std::locale::classic());
    return in;
}

// The fields of a record line, straight from the column rules.
inline Record read_record(const std::string& line) {
    Record r;
    const std::size_t length = line.size();
    if (length <= 52) {
        r.problem = Record_problem::too_short;
        return r;
    }
    {
        std::istringstream in = field_stream(line, 7, 11);
        int serial = 0;
        if (!(in >> serial)) {
            r.problem = Record_problem::bad_serial;
            return r;
        }
    }
    r.atom_name = line.substr(12, 4);
    r.alt_location = line.substr(16, 1);
    r.residue_name = line.substr(17, 3);
    r.chain = line.substr(21, 1);
    {
        std::istringstream in = field_stream(line, 23, 26);
        in >> r.residue_number;
    }
    r.insertion_code = line.substr(26, 1);
    if (length >= 78) r.element = line.substr(76, 2);
    {
        std::istringstream in = field_stream(line, 31, 54);
        if (!(in >> r.x >> r.y >> r.z)) {
            r.problem = Record_problem::bad_coordinates;
            return r;
        }
        r.coordinates_read = true;
    }
    return r;
}

namespace detail {

inline std::uint64_t bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

template <typename T, typename U>
void note(std::ostringstream& out, const char* name, const T& expected, const U& actual) {
    if (!(expected == actual)) {
        out << name << ": expected [" << expected << "], got [" << actual << "]; ";
    }
}

inline void note_double(std::ostringstream& out, const char* name, double expected,
                        double actual) {
    if (bits(expected) != bits(actual)) {
        out << name << ": expected " << expected << ", got " << actual << "; ";
    }
}

}  // namespace detail

// Every field that differs between the reference and what read_pdb_record
// gave, doubles compared bit for bit; empty when they agree.
inline std::string differences(const Record& expected, Record_problem problem, const Atom& atom) {
    std::ostringstream out;
    out.precision(17);
    detail::note(out, "problem", static_cast<int>(expected.problem), static_cast<int>(problem));
    detail::note(out, "atom_name", expected.atom_name, atom.atom_name);
    detail::note(out, "alt_location", expected.alt_location, atom.alt_location);
    detail::note(out, "residue_name", expected.residue_name, atom.residue_name);
    detail::note(out, "chain", expected.chain, atom.chain);
    detail::note(out, "insertion_code", expected.insertion_code, atom.insertion_code);
    detail::note(out, "element", expected.element, atom.element);
    detail::note(out, "residue_number", expected.residue_number, atom.residue_number);
    detail::note(out, "coordinates_read", expected.coordinates_read, atom.coordinates_read);
    detail::note_double(out, "x", expected.x, atom.coordinates.x);
    detail::note_double(out, "y", expected.y, atom.coordinates.y);
    detail::note_double(out, "z", expected.z, atom.coordinates.z);
    return out.str();
}

}  // namespace reference

#endif
