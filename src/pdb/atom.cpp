#include "pdb/atom.h"

#include <cstring>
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

// The shapes that nearly every record has: a number right-aligned in its
// field, blank-padded on the left, with an optional minus sign, and for
// decimals a fixed number of digits after the point. On such a field these
// give what stream extraction from the field alone gives (for a decimal,
// the integer of all its digits divided by an exact power of ten: the
// correctly rounded value); any other shape returns false and is left to
// the general readers.
inline bool read_right_aligned(const char* field, std::uint32_t& magnitude, bool& negative,
                               std::size_t digits_end) {
    // digits_end: one past the last digit of the integer part.
    std::uint32_t value = 0;
    std::uint32_t scale = 1;
    std::size_t i = digits_end;
    while (i > 0) {
        const std::uint32_t digit = static_cast<std::uint32_t>(field[i - 1] - '0');
        if (digit > 9) break;
        value += digit * scale;
        scale *= 10;
        --i;
    }
    if (i == digits_end) return false;  // no digit next to the point or the end
    negative = false;
    if (i > 0 && field[i - 1] == '-') {
        negative = true;
        --i;
    }
    while (i > 0) {
        if (field[i - 1] != ' ') return false;
        --i;
    }
    magnitude = value;
    return true;
}

template <std::size_t width>
inline bool read_fixed_int(const char* field, std::int32_t& value) {
    static_assert(width <= 9, "the magnitude must fit");
    std::uint32_t magnitude;
    bool negative;
    if (!read_right_aligned(field, magnitude, negative, width)) return false;
    value = negative ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude);
    return true;
}

// The value with its sign, without a branch on the sign (which differs from
// record to record and would be mispredicted).
inline double with_sign(double magnitude, bool negative) {
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits ^= static_cast<std::uint64_t>(negative) << 63;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <std::size_t width, std::size_t decimals>
inline bool read_fixed_decimal(const char* field, double& value) {
    static_assert(width <= 9 && decimals >= 1 && decimals < width, "the digits must fit");
    constexpr std::size_t point = width - decimals - 1;
    constexpr double divisor = decimals == 1 ? 1e1 : decimals == 2 ? 1e2 : decimals == 3 ? 1e3 : 1e4;
    static_assert(decimals <= 4, "exact divisor");
    if (field[point] != '.') return false;
    std::uint32_t fraction = 0;
    for (std::size_t i = point + 1; i < width; ++i) {
        const std::uint32_t digit = static_cast<std::uint32_t>(field[i] - '0');
        if (digit > 9) return false;
        fraction = fraction * 10 + digit;
    }
    std::uint32_t integer;
    bool negative;
    if (!read_right_aligned(field, integer, negative, point)) return false;
    std::uint32_t scale = 1;
    for (std::size_t i = 0; i < decimals; ++i) scale *= 10;
    value = with_sign(static_cast<double>(integer * scale + fraction) / divisor, negative);
    return true;
}

// A coordinate number ends where the next field starts with a blank or a
// minus sign; a digit or point there would continue it.
inline bool ends_number(char next) { return next == ' ' || next == '-'; }

}  // namespace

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
    if (!read_fixed_int<5>(serial.data(), serial_number) &&
        !extract_int(pos, serial.data() + serial.size(), serial_number)) {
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
    if (!read_fixed_int<4>(number.data(), residue_number)) {
        extract_int(pos, number.data() + number.size(), residue_number);
    }

    insertion_code = line[26];

    // x, y and z are read as whitespace-separated numbers from one span, not
    // as three fixed fields: a blank x field makes the y value land in x.
    const std::string_view span = line.substr(30, 24);
    pos = span.data();
    const char* const span_end = span.data() + span.size();
    double x, y, z;
    if (span.size() == 24 && read_fixed_decimal<8, 3>(pos, x) && ends_number(pos[8]) &&
        read_fixed_decimal<8, 3>(pos + 8, y) && ends_number(pos[16]) &&
        read_fixed_decimal<8, 3>(pos + 16, z)) {
        coordinates.x = x;
        coordinates.y = y;
        coordinates.z = z;
    } else if (!extract_double(pos, span_end, coordinates.x) ||
        !extract_double(pos, span_end, coordinates.y) ||
        !extract_double(pos, span_end, coordinates.z)) {
        std::cout << "Line " << line_number << ": Error while reading coordinates!" << std::endl;
        return;
    }
    coordinates_read = true;

    if (length >= 60) {
        const std::string_view field = columns(line, 55, 60);
        pos = field.data();
        has_occupancy = read_fixed_decimal<6, 2>(field.data(), occupancy) ||
                        extract_double(pos, field.data() + field.size(), occupancy);
    }
    if (length >= 66) {
        const std::string_view field = columns(line, 61, 66);
        pos = field.data();
        has_temperature_factor =
            read_fixed_decimal<6, 2>(field.data(), temperature_factor) ||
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
