// Parses arbitrary bytes as one record line. A record that was read whole
// (record type and coordinates) is written back and read again: every field
// that the written columns can carry must come back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "pdb/atom.h"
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silence_program_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The loader hands over one line, without its newline.
    std::string_view input(reinterpret_cast<const char*>(data), size);
    input = input.substr(0, input.find('\n'));

    Atom atom;
    atom.set_line_number(7);
    atom.read_entry(std::string(input));

    if (atom.record_type == 0) return 0;
    FUZZ_CHECK(atom.record_type == 1 || atom.record_type == 2);
    FUZZ_CHECK(atom.atom_name.size() == 4 && atom.residue_name.size() == 3);
    FUZZ_CHECK(atom.element.size() == 2 && atom.charge.size() == 2);
    if (!atom.has_coordinates()) return 0;

    std::ostringstream out;
    atom.write_entry(out);
    std::string written = out.str();
    FUZZ_CHECK(!written.empty() && written.back() == '\n');
    written.pop_back();
    // A number wider than its columns is written whole and shifts what
    // follows; such a line is no longer a record of fixed columns.
    if (written.size() != 80) return 0;

    Atom again;
    again.set_line_number(7);
    again.read_entry(written);

    FUZZ_CHECK(again.record_type == atom.record_type);
    FUZZ_CHECK(again.serial_number == atom.serial_number);
    FUZZ_CHECK(again.atom_name == atom.atom_name);
    FUZZ_CHECK(again.alt_location == atom.alt_location);
    FUZZ_CHECK(again.residue_name == atom.residue_name);
    FUZZ_CHECK(again.chain_id == atom.chain_id);
    FUZZ_CHECK(again.residue_number == atom.residue_number);
    FUZZ_CHECK(again.insertion_code == atom.insertion_code);
    FUZZ_CHECK(again.element == atom.element);
    FUZZ_CHECK(again.charge == atom.charge);

    // Coordinates share one span read as separate numbers: a full 8-column
    // field that touches the one before it without a sign runs into it.
    if (separate_field(written, 38) && separate_field(written, 46)) {
        FUZZ_CHECK(again.has_coordinates());
        FUZZ_CHECK(near(again.coordinates.x, atom.coordinates.x, 1e-3));
        FUZZ_CHECK(near(again.coordinates.y, atom.coordinates.y, 1e-3));
        FUZZ_CHECK(near(again.coordinates.z, atom.coordinates.z, 1e-3));
    }

    FUZZ_CHECK(again.has_occupancy == atom.has_occupancy);
    if (atom.has_occupancy) FUZZ_CHECK(near(again.occupancy, atom.occupancy, 1e-2));
    FUZZ_CHECK(again.has_temperature_factor == atom.has_temperature_factor);
    if (atom.has_temperature_factor) {
        FUZZ_CHECK(near(again.temperature_factor, atom.temperature_factor, 1e-2));
    }
    return 0;
}
