// Reads arbitrary bytes as one record line. The fields must have their
// column widths and point into the line; a record read whole is written back
// into fixed columns and read again: every field it keeps must come back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "readers/pdb_record.h"
#include "support.h"

namespace {

bool near(double a, double b, double rounding) {
    // The written value is rounded to `rounding`; allow for the binary
    // representation of both numbers on top of that.
    return std::fabs(a - b) <= rounding * 0.5 + 1e-9 * (1.0 + std::fabs(a));
}

// The written coordinate field (8 columns from `first`, 0-based) reads back
// as its own number only when the field before it cannot swallow it: it
// starts with a blank or a sign.
bool separate_field(const std::string& line, std::size_t first) {
    return line[first] == ' ' || line[first] == '-';
}

bool inside(std::string_view field, std::string_view line) {
    return field.data() >= line.data() && field.data() + field.size() <= line.data() + line.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader hands over one line, without its newline.
    std::string_view input(reinterpret_cast<const char*>(data), size);
    input = input.substr(0, input.find('\n'));
    // A copy of exactly the line's bytes, so that reading past it shows.
    const std::string line(input);

    Atom atom;
    const Record_problem problem = read_pdb_record(line, atom);
    FUZZ_CHECK((problem == Record_problem::too_short) == (line.size() <= 52));
    FUZZ_CHECK(atom.atom_name.size() == 4 && atom.residue_name.size() == 3);
    FUZZ_CHECK(atom.alt_location.size() == 1 && atom.chain.size() == 1 &&
               atom.insertion_code.size() == 1);
    FUZZ_CHECK(atom.element.empty() || atom.element.size() == 2);
    FUZZ_CHECK(atom.coordinates_read == (problem == Record_problem::none));
    if (problem != Record_problem::none && problem != Record_problem::bad_coordinates) return 0;
    FUZZ_CHECK(inside(atom.atom_name, line) && inside(atom.residue_name, line) &&
               inside(atom.alt_location, line) && inside(atom.chain, line) &&
               inside(atom.insertion_code, line));
    FUZZ_CHECK(atom.element.empty() == (line.size() < 78));
    if (!atom.element.empty()) FUZZ_CHECK(inside(atom.element, line));
    if (problem != Record_problem::none) return 0;
    FUZZ_CHECK(std::isfinite(atom.coordinates.x) && std::isfinite(atom.coordinates.y) &&
               std::isfinite(atom.coordinates.z));

    // A number wider than its columns cannot be written back in place.
    const std::string written = fuzz_support::write_record(atom);
    if (written.empty()) return 0;
    FUZZ_CHECK(written.size() == 80);

    Atom again;
    const Record_problem again_problem = read_pdb_record(written, again);
    FUZZ_CHECK(again.atom_name == atom.atom_name);
    FUZZ_CHECK(again.alt_location == atom.alt_location);
    FUZZ_CHECK(again.residue_name == atom.residue_name);
    FUZZ_CHECK(again.chain == atom.chain);
    FUZZ_CHECK(again.residue_number == atom.residue_number);
    FUZZ_CHECK(again.insertion_code == atom.insertion_code);
    FUZZ_CHECK(again.element == (atom.element.empty() ? std::string_view("  ") : atom.element));

    // Coordinates share one span read as separate numbers: a full 8-column
    // field that touches the one before it without a sign runs into it.
    if (separate_field(written, 38) && separate_field(written, 46)) {
        FUZZ_CHECK(again_problem == Record_problem::none);
        FUZZ_CHECK(near(again.coordinates.x, atom.coordinates.x, 1e-3));
        FUZZ_CHECK(near(again.coordinates.y, atom.coordinates.y, 1e-3));
        FUZZ_CHECK(near(again.coordinates.z, atom.coordinates.z, 1e-3));
    }
    return 0;
}
