#include "pdb/atom.h"

#include <iomanip>
#include <iostream>

#include "pdb/atom_pool.h"
#include "pdb/number_parser.h"

namespace {

// Columns are 1-based and inclusive, as in the PDB format description.
inline std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
    return line.substr(first - 1, last - first + 1);
}

// Copies the columns into the field. The field has the columns' width from
// construction on, so this is normally a plain copy over its characters.
inline void copy_columns(std::string& field, std::string_view text) {
    if (field.size() == text.size()) {
        text.copy(&field[0], text.size());
    } else {
        field.assign(text.data(), text.size());
    }
}

}  // namespace

Atom::Atom()
    : coordinates(0.0, 0.0, 0.0),
      line_number(0),
      record_type(0),
      serial_number(0),
      atom_name("    "),
      alt_location(' '),
      residue_name("   "),
      chain_id(' '),
      residue_number(0),
      insertion_code(' '),
      occupancy(0.0),
      temperature_factor(0.0),
      element("  "),
      charge("  "),
      has_occupancy(false),
      has_temperature_factor(false),
      coordinates_read(false) {}

// A file's atoms are created and destroyed by the ten thousand: they come
// from a pool of blocks instead of one heap allocation each.
void* Atom::operator new(std::size_t bytes) {
    if (bytes != sizeof(Atom)) return ::operator new(bytes);
    return Atom_pool::for_atoms().allocate();
}

void Atom::operator delete(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    if (bytes != sizeof(Atom)) {
        ::operator delete(block);
        return;
    }
    Atom_pool::for_atoms().deallocate(block);
}

void Atom::read_entry(const std::string& line) { read_entry(std::string_view(line)); }

void Atom::read_entry(std::string_view line) {
    const std::size_t length = line.size();
    if (length <= 52) {
        std::cout << "The line number " << line_number << " is too short!" << std::endl;
        return;
    }

    const std::string_view type = columns(line, 1, 6);
    if (type == "ATOM  ") {
        record_type = 1;
    } else if (type == "HETATM") {
        record_type = 2;
    } else {
        return;
    }

    const std::string_view serial = columns(line, 7, 11);
    const char* pos = serial.data();
    if (!extract_int(pos, serial.data() + serial.size(), serial_number)) {
        std::cout << "Line " << line_number << ": Error reading atom number!" << std::endl;
        return;
    }

    const std::string_view name = columns(line, 13, 16);
    copy_columns(atom_name, name);
    alt_location = line[16];
    const std::string_view residue = columns(line, 18, 20);
    copy_columns(residue_name, residue);
    chain_id = line[21];

    const std::string_view number = columns(line, 23, 26);
    pos = number.data();
    extract_int(pos, number.data() + number.size(), residue_number);

    insertion_code = line[26];

    // x, y and z are read as whitespace-separated numbers from one span, not
    // as three fixed fields: a blank x field makes the y value land in x.
    const std::string_view span = line.substr(30, 24);
    pos = span.data();
    const char* const span_end = span.data() + span.size();
    if (!extract_double(pos, span_end, coordinates.x) ||
        !extract_double(pos, span_end, coordinates.y) ||
        !extract_double(pos, span_end, coordinates.z)) {
        std::cout << "Line " << line_number << ": Error while reading coordinates!" << std::endl;
        return;
    }
    coordinates_read = true;

    if (length >= 60) {
        const std::string_view field = columns(line, 55, 60);
        pos = field.data();
        has_occupancy = extract_double(pos, field.data() + field.size(), occupancy);
    }
    if (length >= 66) {
        const std::string_view field = columns(line, 61, 66);
        pos = field.data();
        has_temperature_factor =
            extract_double(pos, field.data() + field.size(), temperature_factor);
    }
    if (length >= 78) {
        const std::string_view field = columns(line, 77, 78);
        copy_columns(element, field);
    }
    if (length >= 80) {
        const std::string_view field = columns(line, 79, 80);
        copy_columns(charge, field);
    }
}

void Atom::write_entry(std::ostream& out) const {
    if (record_type != 1 && record_type != 2) return;

    const std::ios_base::fmtflags flags = out.flags();
    const std::streamsize precision = out.precision();
    const char fill = out.fill(' ');

    out << (record_type == 1 ? "ATOM  " : "HETATM");
    out << std::right << std::setw(5) << serial_number << ' ';
    out << std::left << std::setw(4) << atom_name << alt_location;
    out << std::left << std::setw(3) << residue_name << ' ' << chain_id;
    out << std::right << std::setw(4) << residue_number << insertion_code << "   ";
    out << std::fixed << std::setprecision(3);
    out << std::setw(8) << coordinates.x << std::setw(8) << coordinates.y << std::setw(8)
        << coordinates.z;
    out << std::setprecision(2);
    if (has_occupancy) {
        out << std::setw(6) << occupancy;
    } else {
        out << "      ";
    }
    if (has_temperature_factor) {
        out << std::setw(6) << temperature_factor;
    } else {
        out << "      ";
    }
    out << "          ";
    out << std::right << std::setw(2) << element;
    out << std::left << std::setw(2) << charge;

    out.flags(flags);
    out.precision(precision);
    out.fill(fill);
    out << std::endl;
}

std::ostream& Atom::print() const {
    std::cout << serial_number << ' ' << atom_name << " [" << coordinates.x << ", "
              << coordinates.y << ", " << coordinates.z << "] " << element << std::endl;
    return std::cout;
}
