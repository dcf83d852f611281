#include "readers/pdb_record.h"

#include <cstdint>
#include <cstring>

#include "readers/byte_masks.h"
#include "readers/number_parser.h"

namespace {

// Columns are 1-based and inclusive, as in the PDB format description.
inline std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
    return line.substr(first - 1, last - first + 1);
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

// An 8.3 coordinate field: "%8.3f" as PDB writes it.
inline bool read_coordinate(const char* field, double& value) {
    constexpr std::size_t width = 8;
    constexpr std::size_t point = 4;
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
    value = with_sign(static_cast<double>(integer * 1000 + fraction) / 1e3, negative);
    return true;
}

// A coordinate number ends where the next field starts with a blank or a
// minus sign; a digit or point there would continue it.
inline bool ends_number(char next) { return next == ' ' || next == '-'; }

// Bit i of each mask tells the class of byte i: a digit; the byte the
// caller expects there (a blank, or the point of a coordinate); a minus.
struct Byte_classes {
    unsigned digit;
    unsigned expected;
    unsigned minus;
};

// Whether the fields whose leading characters are the bits `lead` of the
// masks (`expected` meaning a blank there; the bit above each field's lead
// is a digit the caller has checked, `lowest` the lowest bit of each lead)
// hold what read_right_aligned accepts: blanks, then at most one minus
// sign, then digits.
inline bool right_aligned_leads(const Byte_classes& c, unsigned lead, unsigned lowest) {
    const unsigned blanks = c.expected & lead;
    if (((c.expected | c.minus | c.digit) & lead) != lead) return false;
    // The blanks of each field come first: one added to them then carries
    // into the lowest non-blank, which must be the only minus sign.
    const unsigned first_taken = blanks + lowest;
    return (blanks & first_taken) == 0 && (c.minus & lead & ~first_taken) == 0;
}

// Whether a record of at least 54 bytes has the shapes nearly every record
// has, which read_pdb_record reads without a fault, told from the classes
// of its bytes 0-15, 30-45 and 38-53 (with the given body).
template <byte_masks::Masks_16 (*scan)(const char*, const char*)>
__attribute__((always_inline)) inline bool has_common_shape(std::string_view line) {
    // A blank expected everywhere; among the coordinates, the point at the
    // fifth byte of each field (columns 35, 43 and 51 from columns 31 and 39).
    static constexpr char blanks[17] = "                ";
    static constexpr char blank_point[17] = "    .       .   ";
    const char* const p = line.data();
    // The serial (columns 7-11, bits 6-10) as read_fixed_int<5> takes it.
    const byte_masks::Masks_16 first = scan(p, blanks);
    const Byte_classes head{first.digit, first.expected, first.minus};
    const bool serial_ok =
        (head.digit & (1u << 10)) != 0 && right_aligned_leads(head, 0xFu << 6, 1u << 6);
    // The coordinates (columns 31-54) as three read_coordinate fields of
    // eight bytes: bits 8k to 8k+7 of `span` for field k.
    const byte_masks::Masks_16 x_y = scan(p + 30, blank_point);
    const byte_masks::Masks_16 y_z = scan(p + 38, blank_point);
    const Byte_classes span{x_y.digit | (y_z.digit >> 8) << 16,
                            x_y.expected | (y_z.expected >> 8) << 16,
                            x_y.minus | (y_z.minus >> 8) << 16};
    // Per field: digits at 3, 5, 6 and 7, the point at 4; y and z do not
    // start with a digit, which would continue the number before.
    const bool span_ok = (span.digit & 0xE8E8E8u) == 0xE8E8E8u &&
                         (span.expected & 0x101010u) == 0x101010u &&
                         (span.digit & 0x010100u) == 0 &&
                         right_aligned_leads(span, 0x070707u, 0x010101u);
    return serial_ok && span_ok;
}

__attribute__((noinline)) Record_problem check_by_reading(std::string_view line) {
    Atom atom;
    return read_pdb_record(line, atom);
}

template <byte_masks::Masks_16 (*scan)(const char*, const char*)>
__attribute__((always_inline)) inline Record_problem check_with(std::string_view line) {
    const std::size_t length = line.size();
    if (length <= 52) return Record_problem::too_short;
    if (length >= 54 && has_common_shape<scan>(line)) return Record_problem::none;
    return check_by_reading(line);
}

Record_problem check_sse2(std::string_view line) {
    return check_with<byte_masks::sse2_masks_16>(line);
}
// Out of line: the scalar body is only for a forced choice.
__attribute__((noinline)) Record_problem check_scalar(std::string_view line) {
    return check_with<byte_masks::scalar_masks_16>(line);
}

}  // namespace

namespace {

// The body is the process's, known before the first record is read.
const bool portable_check = byte_masks::chosen_body() == byte_masks::Body::scalar;

}  // namespace

Record_problem check_pdb_record(std::string_view line) {
    return portable_check ? check_scalar(line) : check_sse2(line);
}

Record_problem read_pdb_record(std::string_view line, Atom& atom) {
    atom.atom_name = "    ";
    atom.residue_name = "   ";
    atom.alt_location = " ";
    atom.chain = " ";
    atom.insertion_code = " ";
    atom.element = std::string_view();
    atom.residue_columns = std::string_view();
    atom.residue_number = 0;
    atom.coordinates = Point_3D();
    atom.coordinates_read = false;

    const std::size_t length = line.size();
    if (length <= 52) return Record_problem::too_short;

    const std::string_view serial = columns(line, 7, 11);
    const char* pos = serial.data();
    std::int32_t serial_number;
    if (!read_fixed_int<5>(serial.data(), serial_number) &&
        !extract_int(pos, serial.data() + serial.size(), serial_number)) {
        return Record_problem::bad_serial;
    }

    atom.atom_name = columns(line, 13, 16);
    atom.alt_location = columns(line, 17, 17);
    atom.residue_name = columns(line, 18, 20);
    atom.chain = columns(line, 22, 22);

    const std::string_view number = columns(line, 23, 26);
    pos = number.data();
    if (!read_fixed_int<4>(number.data(), atom.residue_number)) {
        extract_int(pos, number.data() + number.size(), atom.residue_number);
    }
    atom.insertion_code = columns(line, 27, 27);
    atom.residue_columns = columns(line, 18, 27);
    if (length >= 78) atom.element = columns(line, 77, 78);

    const std::string_view span = line.substr(30, 24);
    pos = span.data();
    const char* const span_end = span.data() + span.size();
    Point_3D& p = atom.coordinates;
    if (span.size() == 24 && read_coordinate(pos, p.x) && ends_number(pos[8]) &&
        read_coordinate(pos + 8, p.y) && ends_number(pos[16]) &&
        read_coordinate(pos + 16, p.z)) {
        atom.coordinates_read = true;
        return Record_problem::none;
    }
    p = Point_3D();
    if (!extract_double(pos, span_end, p.x) || !extract_double(pos, span_end, p.y) ||
        !extract_double(pos, span_end, p.z)) {
        return Record_problem::bad_coordinates;
    }
    atom.coordinates_read = true;
    return Record_problem::none;
}
