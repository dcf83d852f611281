#include "readers/mmcif_atom_site_parser.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "readers/byte_masks.h"
#include "readers/mmcif_start.h"

namespace {

using Field = Mmcif_atom_site_parser::Field;

// Pair targets are told from loop fields by this offset.
constexpr std::uint8_t pair_target = 0x40;
constexpr std::uint8_t no_target = Mmcif_atom_site_parser::f_none;

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// What a byte can do at the start of a value in a row: 0 for an ordinary
// byte; 1 for one that may open something else (quote, comment, tag, text
// field, keyword), which the general token reading looks at.
struct Byte_classes {
    std::uint8_t blank[256];
    std::uint8_t special[256];
    constexpr Byte_classes() : blank(), special() {
        blank[static_cast<unsigned char>(' ')] = 1;
        blank[static_cast<unsigned char>('\t')] = 1;
        blank[static_cast<unsigned char>('\r')] = 1;
        for (const char c : {'\'', '"', '#', '_', ';', 'l', 'L', 'd', 'D', 's', 'S', 'g', 'G'}) {
            special[static_cast<unsigned char>(c)] = 1;
        }
    }
};
constexpr Byte_classes byte_classes;

inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` starts with `prefix` (lower case) in any letter case.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != prefix[i]) return false;
    }
    return true;
}

bool equal_nocase(std::string_view text, std::string_view word) {
    return text.size() == word.size() && starts_with_nocase(text, word);
}

constexpr std::string_view atom_site_prefix = "_atom_site.";

struct Column_name {
    std::string_view name;  // lower case, after the category prefix
    Field field;
    std::uint8_t choice;  // 0: used when present; 1: used otherwise
};

constexpr Column_name column_names[] = {
    {"group_pdb", Mmcif_atom_site_parser::f_group, 0},
    {"auth_atom_id", Mmcif_atom_site_parser::f_atom_name, 0},
    {"label_atom_id", Mmcif_atom_site_parser::f_atom_name, 1},
    {"label_alt_id", Mmcif_atom_site_parser::f_alt_id, 0},
    {"auth_comp_id", Mmcif_atom_site_parser::f_residue_name, 0},
    {"label_comp_id", Mmcif_atom_site_parser::f_residue_name, 1},
    {"auth_asym_id", Mmcif_atom_site_parser::f_chain, 0},
    {"label_asym_id", Mmcif_atom_site_parser::f_chain, 1},
    {"auth_seq_id", Mmcif_atom_site_parser::f_residue_number, 0},
    {"label_seq_id", Mmcif_atom_site_parser::f_residue_number, 1},
    {"pdbx_pdb_ins_code", Mmcif_atom_site_parser::f_insertion_code, 0},
    {"cartn_x", Mmcif_atom_site_parser::f_x, 0},
    {"cartn_y", Mmcif_atom_site_parser::f_y, 0},
    {"cartn_z", Mmcif_atom_site_parser::f_z, 0},
    {"occupancy", Mmcif_atom_site_parser::f_occupancy, 0},
    {"b_iso_or_equiv", Mmcif_atom_site_parser::f_b_factor, 0},
    {"type_symbol", Mmcif_atom_site_parser::f_element, 0},
    {"pdbx_pdb_model_num", Mmcif_atom_site_parser::f_model_number, 0},
};

// The field an `_atom_site.` tag fills; false for the columns not read.
bool find_column(std::string_view tag, std::uint8_t& field, std::uint8_t& choice) {
    if (!starts_with_nocase(tag, atom_site_prefix)) return false;
    const std::string_view name = tag.substr(atom_site_prefix.size());
    for (const Column_name& column : column_names) {
        if (equal_nocase(name, column.name)) {
            field = column.field;
            choice = column.choice;
            return true;
        }
    }
    return false;
}

constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common decimal, "-16.074": at most 15 digits, no exponent. Its digits
// form an integer below 2^53 and 10^decimals is exact, so one division
// rounds once, to the correctly rounded value of the text, as from_chars
// gives it. False for any other text, which the general reading takes.
inline bool read_short_decimal(const char* p, const char* end, double& value) {
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int decimals = -1;
    for (; p != end; ++p) {
        const unsigned d = static_cast<unsigned>(*p - '0');
        if (d < 10) {
            mantissa = mantissa * 10 + d;
            ++digits;
            if (decimals >= 0) ++decimals;
        } else if (*p == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 15) return false;
    double v = static_cast<double>(mantissa);
    if (decimals > 0) v /= powers_of_ten[decimals];
    value = negative ? -v : v;
    return true;
}

// A CIF number: an optional sign, a decimal with optional exponent, and an
// optional standard uncertainty in parentheses, "12.5(3)". Infinities, NaN
// and values out of range do not count.
bool read_double(std::string_view text, double& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p != end && *p == '+') ++p;
    if (p == end) return false;
    if (read_short_decimal(p, end, value)) return true;
    double read = 0.0;
    const std::from_chars_result result = std::from_chars(p, end, read);
    if (result.ec != std::errc()) return false;
    // from_chars also takes "inf" and "nan", which start with a letter.
    const char first = *p == '-' && p + 1 != end ? p[1] : *p;
    if (!(first == '.' || (first >= '0' && first <= '9'))) return false;
    const char* q = result.ptr;
    if (q != end && *q == '(') {
        const char* d = q + 1;
        while (d != end && *d >= '0' && *d <= '9') ++d;
        if (d != end && *d == ')') q = d + 1;
    }
    if (q != end) return false;
    value = read;
    return true;
}

bool read_int(std::string_view text, int& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p != end && *p == '+') ++p;
    if (p == end || *p == '+') return false;
    int read = 0;
    const std::from_chars_result result = std::from_chars(p, end, read);
    if (result.ec != std::errc() || result.ptr != end) return false;
    value = read;
    return true;
}

// The text of a decimal in a line, `text`, with at most eight digits after
// an optional `-`: one 8-byte load (the line has the bytes around it), the
// point taken out, the digits checked and summed a word at a time. The same
// value as read_short_decimal; false for any other text.
inline bool read_eight_digit_decimal(const char* line_begin, const char* line_end,
                                     std::string_view text, double& value) {
    // No branch on the sign, which differs from row to row.
    const bool negative = !text.empty() && text[0] == '-';
    const char* const p = text.data() + negative;
    const std::size_t size = text.size() - negative;
    if (size == 0 || size > 8 || line_end - line_begin < 8) return false;
    std::uint64_t t = 0;
    if (line_end - p >= 8) {
        std::memcpy(&t, p, 8);
    } else {
        std::memcpy(&t, line_end - 8, 8);
        t >>= 8 * static_cast<unsigned>(8 - (line_end - p));
    }
    if (size < 8) t &= (std::uint64_t{1} << (8 * size)) - 1;
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    constexpr std::uint64_t zeros = 0x3030303030303030;  // '0' in every byte
    // The lowest flagged byte is the first point.
    const std::uint64_t x = t ^ (ones * '.');
    const std::uint64_t points = (x - ones) & ~x & highs;
    std::uint64_t digits = t;
    std::size_t count = size;
    std::size_t decimals = 0;
    if (points != 0) {
        const std::size_t point = static_cast<std::size_t>(__builtin_ctzll(points)) / 8;
        const std::uint64_t before = t & ((std::uint64_t{1} << (8 * point)) - 1);
        const std::uint64_t after = point == 7 ? 0 : t >> (8 * (point + 1));
        digits = before | (after << (8 * point));
        count = size - 1;
        decimals = size - 1 - point;
        if (count == 0) return false;
    }
    // Eight digit bytes, the first the most significant: leading '0's.
    digits <<= 8 * (8 - count);
    if (count < 8) digits |= zeros >> (8 * count);
    if ((((digits + ones * 0x46) | (digits - zeros)) & highs) != 0) return false;
    digits -= zeros;
    digits = digits * 10 + (digits >> 8);
    digits = (((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
              (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
             32;
    const double magnitude =
        static_cast<double>(static_cast<std::uint32_t>(digits)) / powers_of_ten[decimals];
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits ^= static_cast<std::uint64_t>(negative) << 63;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

// An integer of at most nine digits after an optional `-`; the same value as
// read_int, which takes any other text.
inline bool read_short_int(std::string_view text, int& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const char* p = text.data() + negative;
    const char* const end = text.data() + text.size();
    if (p == end || end - p > 9) return read_int(text, value);
    int read = 0;
    for (; p != end; ++p) {
        const unsigned d = static_cast<unsigned>(*p - '0');
        if (d >= 10) return read_int(text, value);
        read = read * 10 + static_cast<int>(d);
    }
    value = (read ^ -static_cast<int>(negative)) + static_cast<int>(negative);
    return true;
}

// A row from its fields: `row` has text(field), the field's text (empty for
// a null value or a field the loop lacks), and decimal(field, value) and
// integer(field, value), whether that text is a number and which.
template <typename Row>
void fill_atom(Mmcif_atom& atom, const Row& row, bool has_group, std::uint64_t first_line,
               bool occupancy_and_b) {
    atom.group = row.text(Field::f_group);
    atom.has_group = has_group;
    atom.atom_name = row.text(Field::f_atom_name);
    atom.alt_id = row.text(Field::f_alt_id);
    atom.residue_name = row.text(Field::f_residue_name);
    atom.chain = row.text(Field::f_chain);
    atom.insertion_code = row.text(Field::f_insertion_code);
    atom.element = row.text(Field::f_element);

    atom.residue_number = 0;
    atom.has_residue_number = row.integer(Field::f_residue_number, atom.residue_number);
    if (!atom.has_residue_number) atom.residue_number = 0;

    double x = 0.0, y = 0.0, z = 0.0;
    const bool x_read = row.decimal(Field::f_x, x);
    const bool y_read = row.decimal(Field::f_y, y);
    const bool z_read = row.decimal(Field::f_z, z);
    atom.coordinates = Point_3D(x, y, z);
    atom.coordinates_read = x_read && y_read && z_read;

    atom.occupancy = 0.0;
    atom.b_factor = 0.0;
    atom.has_occupancy = occupancy_and_b && row.decimal(Field::f_occupancy, atom.occupancy);
    atom.has_b_factor = occupancy_and_b && row.decimal(Field::f_b_factor, atom.b_factor);

    atom.model_number = 1;
    if (!row.integer(Field::f_model_number, atom.model_number)) atom.model_number = 1;

    atom.line_number = first_line;
}

// The fields of a row as texts, for fill_atom.
struct Text_row {
    const std::string_view* texts;
    std::string_view text(std::size_t f) const { return texts[f]; }
    bool decimal(std::size_t f, double& value) const { return read_double(texts[f], value); }
    bool integer(std::size_t f, int& value) const { return read_int(texts[f], value); }
};

}  // namespace

bool is_mmcif_start(std::string_view first_significant_line) {
    std::size_t i = 0;
    while (i < first_significant_line.size() &&
           (first_significant_line[i] == ' ' || first_significant_line[i] == '\t')) {
        ++i;
    }
    return starts_with_nocase(first_significant_line.substr(i), "data_");
}

Mmcif_atom_site_parser::Mmcif_atom_site_parser(bool line_rows, bool wide_scan_)
    : line_rows_on(line_rows), wide_scan(wide_scan_ && processor_has_wide_scan()) {
    reset();
}

bool Mmcif_atom_site_parser::processor_has_wide_scan() {
#if RINGCONF_WIDE_ROW_SCAN
    return byte_masks::chosen_body() == byte_masks::Body::avx2 &&
           __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

void Mmcif_atom_site_parser::reset() {
    have_first_model = false;
    several_models = false;
    mode = Mode::before_block;
    final_status = Mmcif_status::reading;
    line = std::string_view();
    pos = 0;
    have_line = false;
    input_ended = false;
    source_damaged = false;
    line_number = 0;
    loop_is_atom_site = false;
    column_field.clear();
    column_choice.clear();
    column_count = 0;
    column = 0;
    loop_has.fill(false);
    slots.fill(Slot{nullptr, 0, 0, false, false});
    row_line = 0;
    field_column.fill(no_column);
    row_starts.fill(0);
    row_start_words = 0;
    field_start.fill(0);
    quick_layout = false;
    quick_refused_line = 0;
    pair_slots.fill(Slot{nullptr, 0, 0, false, false});
    pair_has.fill(false);
    pairs_seen = false;
    pairs_line = 0;
    expect_value = false;
    expect_atom_site_value = false;
    expected_slot = no_target;
    in_text = false;
    text_field = no_target;
    text_kept = false;
    text_offset = 0;
    storage.clear();
    clear_storage = false;
    mask_line = 0;
    row_ready = false;
    pair_row_ready = false;
    line_row_waiting = false;
}

void Mmcif_atom_site_parser::give_line(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    line = text;
    pos = 0;
    have_line = true;
    ++line_number;
}

void Mmcif_atom_site_parser::give_end(bool damaged) {
    input_ended = true;
    source_damaged = damaged;
}

void Mmcif_atom_site_parser::finish(Mmcif_status status) {
    mode = Mode::finished;
    final_status = status;
    have_line = false;
    in_text = false;
}

Mmcif_atom_site_parser::Token Mmcif_atom_site_parser::read_token(std::string_view& text,
                                                                 bool& quoted) {
    const char* const b = line.data();
    const std::size_t n = line.size();
    std::size_t i = pos;
    while (i < n && is_blank(b[i])) ++i;
    if (i == n || b[i] == '#') {
        pos = n;
        return Token::none;
    }
    const char c = b[i];
    if (c == ';' && i == 0) {
        pos = 1;
        return Token::text_start;
    }
    if (c == '\'' || c == '"') {
        // Closed by the first matching quote before whitespace or the end.
        std::size_t j = i + 1;
        for (;;) {
            const void* found = j < n ? std::memchr(b + j, c, n - j) : nullptr;
            if (found == nullptr) {
                pos = n;
                return Token::bad_quote;
            }
            const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(found) - b);
            if (k + 1 == n || is_blank(b[k + 1])) {
                text = std::string_view(b + i + 1, k - i - 1);
                quoted = true;
                pos = k + 1;
                return Token::value;
            }
            j = k + 1;
        }
    }
    std::size_t j = i + 1;
    while (j < n && !is_blank(b[j])) ++j;
    text = std::string_view(b + i, j - i);
    quoted = false;
    pos = j;
    if (c == '_') return Token::tag;
    if (j - i >= 5) {
        switch (lower(c)) {
            case 'l':
                if (equal_nocase(text, "loop_")) return Token::loop;
                break;
            case 'd':
                if (starts_with_nocase(text, "data_")) return Token::data;
                break;
            case 's':
                if (starts_with_nocase(text, "save_") || equal_nocase(text, "stop_"))
                    return Token::other_keyword;
                break;
            case 'g':
                if (equal_nocase(text, "global_")) return Token::other_keyword;
                break;
            default:
                break;
        }
    }
    return Token::value;
}

Mmcif_atom_site_parser::Step Mmcif_atom_site_parser::next(Mmcif_atom& atom) {
    if (clear_storage) {
        storage.clear();
        clear_storage = false;
    }
    for (;;) {
        if (line_row_waiting) {
            line_row_waiting = false;
            atom = waiting_row;
            note_model(atom.is_record(), atom.model_number);
            clear_storage = true;
            return Step::row;
        }
        if (row_ready) {
            row_ready = false;
            fill(atom, slots.data(), loop_has.data(), row_line);
            note_model(atom.is_record(), atom.model_number);
            clear_storage = true;
            return Step::row;
        }
        if (pair_row_ready) {
            pair_row_ready = false;
            std::array<Slot, field_count> values{};
            std::array<bool, field_count> present{};
            for (std::size_t f = 0; f < field_count; ++f) {
                const std::size_t chosen = pair_has[2 * f] ? 2 * f : 2 * f + 1;
                present[f] = pair_has[chosen];
                values[f] = pair_slots[chosen];
            }
            fill(atom, values.data(), present.data(), pairs_line);
            note_model(atom.is_record(), atom.model_number);
            clear_storage = true;
            return Step::row;
        }
        if (mode == Mode::finished) return Step::done;
        if (!have_line) {
            if (!input_ended) return Step::need_line;
            end_input();
            continue;
        }
        if (in_text) {
            take_text_line();
            continue;
        }
        if (mode == Mode::atom_rows) {
            if (line_rows_on && column == 0 && pos == 0) {
                const Line_row_taken taken = take_line_row(atom);
                if (taken == Line_row_taken::row) {
                    note_model(atom.is_record(), atom.model_number);
                    clear_storage = true;
                    return Step::row;
                }
                if (taken == Line_row_taken::passed_over) continue;
            }
            if (take_plain_values()) continue;
        }
        std::string_view text;
        bool quoted = false;
        const Token token = read_token(text, quoted);
        switch (token) {
            case Token::none:
                keep_partial_row();
                have_line = false;
                break;
            case Token::bad_quote:
                finish(Mmcif_status::damaged);
                break;
            case Token::value: {
                const std::uint8_t target = begin_value(line_number);
                if (mode == Mode::finished) break;
                const bool null = !quoted && text.size() == 1 && (text[0] == '?' || text[0] == '.');
                end_value(target, text.data(), text.size(), 0, false, null);
                break;
            }
            case Token::text_start: {
                const std::uint8_t target = begin_value(line_number);
                if (mode == Mode::finished) break;
                keep_partial_row();
                in_text = true;
                text_field = target;
                text_kept = target != no_target;
                text_offset = storage.size();
                if (text_kept) storage.append(line.substr(1));
                have_line = false;
                break;
            }
            case Token::tag:
                take_tag(text);
                break;
            default:
                take_keyword(token);
                break;
        }
    }
}

namespace {

// Whether the line scans of this process take the scalar body of the byte
// masks; they take the SSE2 one otherwise (code compiled for every x86-64
// processor: the AVX2 body serves the read-ahead scan, compiled for it).
bool portable_scan() { return byte_masks::chosen_body() == byte_masks::Body::scalar; }

// A block of 64 bytes to scan for the bytes from b[at] on, of the n bytes
// at b that may be read (at < n): where it starts, and how far b[at] lies
// into it (`shift`). Past the end of the n bytes it is read from their last
// 64, the bytes before b[at] shifted out; when fewer than 64 may be read,
// it is a copy of them in `padded`, with zeros after them.
inline const char* block_holding(const char* b, std::size_t n, std::size_t at, char* padded,
                                 std::size_t& shift) {
    if (n >= 64) {
        const std::size_t from = at + 64 <= n ? at : n - 64;
        shift = at - from;
        return b + from;
    }
    std::memcpy(padded, b, n);
    std::memset(padded + n, 0, 64 - n);
    shift = at;
    return padded;
}

// The byte masks of bytes [64 * w, 64 * w + 64) of a line of n bytes at b
// (64 * w < n), read only within the line; the bits past its end are 0.
__attribute__((always_inline)) inline byte_masks::Masks line_word_masks(const char* b,
                                                                        std::size_t n,
                                                                        std::size_t w,
                                                                        bool portable) {
    const std::size_t at = 64 * w;
    char padded[64];
    std::size_t shift;
    const char* const block = block_holding(b, n, at, padded, shift);
    byte_masks::Masks m = portable ? byte_masks::scalar_masks(block) : byte_masks::sse2_masks(block);
    const std::size_t in_word = n - at;
    const std::uint64_t keep = in_word >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << in_word) - 1;
    for (std::uint64_t* mask : {&m.newline, &m.space, &m.blank, &m.special, &m.underscore, &m.digit,
                                &m.point, &m.minus}) {
        *mask = (*mask >> shift) & keep;
    }
    return m;
}

// The non-blank bits of word w of a line, as line_word_masks.
inline std::uint64_t non_blank_word(const byte_masks::Masks& m, std::size_t n, std::size_t w) {
    const std::size_t in_word = n - 64 * w;
    const std::uint64_t keep = in_word >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << in_word) - 1;
    return ~m.blank & keep;
}

// Bit k of words[k / 64] tells whether byte k of `line` is no blank, for a
// line of at most 64 * word_count bytes; the bits past its end are 0.
void mark_non_blank(std::string_view line, std::uint64_t* words, std::size_t word_count) {
    const bool portable = portable_scan();
    const std::size_t n = line.size();
    for (std::size_t w = 0; w < word_count; ++w) {
        words[w] = 64 * w < n ? non_blank_word(line_word_masks(line.data(), n, w, portable), n, w)
                              : 0;
    }
}

// From the non-blank bits of a line: the first byte of each token
// (`starts`) and its last byte (`lasts`).
void mark_token_edges(const std::uint64_t* non_blank, std::size_t word_count, std::uint64_t* starts,
                      std::uint64_t* lasts) {
    for (std::size_t w = 0; w < word_count; ++w) {
        const std::uint64_t before = (non_blank[w] << 1) | (w > 0 ? non_blank[w - 1] >> 63 : 0);
        const std::uint64_t after =
            (non_blank[w] >> 1) | (w + 1 < word_count ? non_blank[w + 1] << 63 : 0);
        starts[w] = non_blank[w] & ~before;
        lasts[w] = non_blank[w] & ~after;
    }
}

// Walks the set bits of a bit array from a given index on.
class Bit_walk {
public:
    Bit_walk(const std::uint64_t* words_, std::size_t word_count_, std::size_t from)
        : words(words_), word_count(word_count_), index(from / 64) {
        current = index < word_count ? words[index] & (~std::uint64_t{0} << (from % 64)) : 0;
    }
    // The next set bit's index; false when there is none.
    bool next(std::size_t& bit) {
        while (current == 0) {
            if (++index >= word_count) return false;
            current = words[index];
        }
        bit = index * 64 + static_cast<std::size_t>(__builtin_ctzll(current));
        current &= current - 1;
        return true;
    }

private:
    const std::uint64_t* words;
    std::size_t word_count;
    std::size_t index;
    std::uint64_t current;
};


// What one pass over a line of at most 64 * max_line_words bytes finds, bit
// k of word k / 64 for byte k: which bytes are no blank, and which are a
// quote or `#` (which matter at a value's start); and whether any byte is
// `_` (tags and every keyword hold one).
constexpr std::size_t max_line_words = 8;

struct Line_scan {
    std::uint64_t non_blank[max_line_words];
    std::uint64_t quote_or_hash[max_line_words];
    bool underscore;
};

void scan_line(const char* b, std::size_t n, Line_scan& scan) {
    const bool portable = portable_scan();
    const std::size_t word_count = (n + 63) / 64;
    std::uint64_t underscore = 0;
    for (std::size_t w = 0; w < word_count; ++w) {
        const byte_masks::Masks m = line_word_masks(b, n, w, portable);
        scan.non_blank[w] = non_blank_word(m, n, w);
        scan.quote_or_hash[w] = m.special;
        underscore |= m.underscore;
    }
    if (n == 0) scan.non_blank[0] = scan.quote_or_hash[0] = 0;
    scan.underscore = underscore != 0;
}

// Where the k-th set bit of a byte is (k from 0), 8 when it has fewer.
struct Select_table {
    std::uint8_t at[256][8];
    constexpr Select_table() : at() {
        for (unsigned byte = 0; byte < 256; ++byte) {
            unsigned k = 0;
            for (unsigned bit = 0; bit < 8; ++bit) {
                if ((byte >> bit) & 1) at[byte][k++] = static_cast<std::uint8_t>(bit);
            }
            for (; k < 8; ++k) at[byte][k] = 8;
        }
    }
};
constexpr Select_table select_table;

constexpr std::uint64_t byte_ones = 0x0101010101010101;
constexpr std::uint64_t byte_highs = 0x8080808080808080;

// Byte i of the result: the set bits of bytes 0 to i of `x`.
inline std::uint64_t byte_prefix_counts(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555);
    x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return x * byte_ones;
}

// The index of the k-th set bit of `x` (k from 0, below the bits set);
// `counts` is byte_prefix_counts(x).
inline std::size_t select_in_word(std::uint64_t x, std::uint64_t counts, std::size_t k) {
    // The bytes whose count up to them is at most k lie before the bit.
    const std::uint64_t before = (((k * byte_ones) | byte_highs) - counts) & byte_highs;
    const unsigned place = static_cast<unsigned>(((before >> 7) * byte_ones) >> 53) & ~7u;
    const std::size_t rank = k - static_cast<std::size_t>(((counts << 8) >> place) & 0xff);
    return place + select_table.at[(x >> place) & 0xff][rank];
}


// The 8 bytes of a line of at least 8 bytes from byte `at` (below its size)
// on, 0 past its end.
inline std::uint64_t load_word(const char* b, std::size_t n, std::size_t at) {
    std::uint64_t t;
    if (at + 8 <= n) {
        std::memcpy(&t, b + at, 8);
    } else {
        std::memcpy(&t, b + n - 8, 8);
        t >>= 8 * (at + 8 - n);
    }
    return t;
}

// Whether the `size` bytes in the low bytes of `t` (the others 0) are a
// decimal that read_double always reads: an optional `-`, digits with at
// most one point among them, one digit at least, eight bytes at most with
// the sign. False for any other text, whether it reads or not.
inline bool is_short_decimal_word(std::uint64_t t, std::size_t size) {
    if (size - 1 >= 8) return false;
    t &= ~std::uint64_t{0} >> (64 - 8 * size);
    const std::uint64_t minus = (t & 0xff) == '-' ? 1 : 0;
    // The points: the bytes that `x` has 0 (the bytes past the text are not).
    const std::uint64_t x = t ^ (byte_ones * '.');
    const std::uint64_t nonzero = (((x & ~byte_highs) + ~byte_highs) | x) & byte_highs;
    const std::uint64_t points = ~nonzero & byte_highs;
    const std::uint64_t point_count = points != 0 ? 1 : 0;
    if ((points & (points - 1)) != 0 || size <= point_count + minus) return false;
    constexpr std::uint64_t zeros = byte_ones * '0';
    // Every byte a digit once the sign, the point and the bytes past the
    // text are '0'.
    std::uint64_t digits = t + (points >> 6) + minus * ('0' - '-');
    if (size < 8) digits |= zeros << (8 * size);
    return (((digits + byte_ones * 0x46) | (digits - zeros)) & byte_highs) == 0;
}

// The fields of a row that fills one line, for fill_atom: each value runs
// from its first byte to the next blank.
struct Line_row {
    const char* b;
    std::size_t n;
    const std::uint64_t* non_blank;
    std::size_t word_count;
    const std::uint16_t* field_column;  // no_column for a field the loop lacks
    const std::uint16_t* field_start;

    static constexpr std::uint16_t no_column = 0xffff;

    std::size_t start(std::size_t f) const { return field_start[f]; }
    std::string_view text(std::size_t f) const {
        if (field_column[f] == no_column) return std::string_view();
        const std::size_t first = start(f);
        std::size_t w = first / 64;
        std::uint64_t rest = ~non_blank[w] >> (first % 64);
        std::size_t size = 0;
        if (rest == 0) {
            size = 64 - first % 64;
            while (++w < word_count && non_blank[w] == ~std::uint64_t{0}) size += 64;
            rest = w < word_count ? ~non_blank[w] : 1;
        }
        size += static_cast<std::size_t>(__builtin_ctzll(rest));
        if (first + size > n) size = n - first;
        const char* const data = b + first;
        if (size == 1 && (*data == '?' || *data == '.')) return std::string_view();
        return std::string_view(data, size);
    }
    bool decimal(std::size_t f, double& value) const {
        const std::string_view t = text(f);
        return read_eight_digit_decimal(b, b + n, t, value) || read_double(t, value);
    }
    // Whether the field holds a number that decimal() reads, told cheaply
    // for the common texts and by reading the others.
    bool decimal_reads(std::size_t f) const {
        const std::string_view t = text(f);
        double value;
        return (n >= 8 && !t.empty() &&
                is_short_decimal_word(load_word(b, n, static_cast<std::size_t>(t.data() - b)),
                                      t.size())) ||
               read_double(t, value);
    }
    bool integer(std::size_t f, int& value) const { return read_short_int(text(f), value); }
};

}  // namespace

bool Mmcif_atom_site_parser::take_plain_values() {
    const char* const b = line.data();
    const std::size_t n = line.size();
    if (n > 64 * mask_words.size()) return take_plain_values_bytewise();
    const std::size_t word_count = (n + 63) / 64;
    if (mask_line != line_number) {
        mark_non_blank(line, mask_words.data(), word_count);
        mark_token_edges(mask_words.data(), word_count, start_words.data(), last_words.data());
        mask_line = line_number;
    }
    // The mask's tokens are runs of non-blank bytes. After the `;` that
    // closes a text field, pos is inside one: read_token takes that value.
    const auto non_blank = [&](std::size_t k) { return (mask_words[k / 64] >> (k % 64)) & 1; };
    if (pos > 0 && pos < n && non_blank(pos - 1) && non_blank(pos)) return false;
    Bit_walk starts(start_words.data(), word_count, pos);
    Bit_walk lasts(last_words.data(), word_count, pos);
    for (;;) {
        std::size_t i = 0;
        std::size_t last = 0;
        bool found = starts.next(i);
        // The last byte of the token at i (one of an earlier token first,
        // when pos followed that token's first byte).
        while (found && (found = lasts.next(last)) && last < i) {
        }
        if (!found) {
            pos = n;
            keep_partial_row();
            have_line = false;
            return true;
        }
        const std::size_t j = last + 1;
        switch (take_plain_value(b, i, j)) {
            case Plain_value::not_plain:
                pos = i;
                return false;
            case Plain_value::row_complete:
                pos = j;
                return true;
            case Plain_value::taken:
                break;
        }
    }
}

Mmcif_atom_site_parser::Plain_value Mmcif_atom_site_parser::take_plain_value(const char* b,
                                                                             std::size_t i,
                                                                             std::size_t j) {
    const char c = b[i];
    if (byte_classes.special[static_cast<unsigned char>(c)] != 0) {
        const char folded = static_cast<char>(c | 0x20);
        if (folded >= 'a' && folded <= 'z') {
            // Perhaps a keyword.
            if (j - i >= 5) return Plain_value::not_plain;
        } else if (!(c == ';' && i != 0)) {
            return Plain_value::not_plain;
        }
    }
    if (column == 0) row_line = line_number;
    const std::uint8_t f = column_field[column];
    if (f != no_target) {
        slots[f] = Slot{b + i, j - i, 0, false, j - i == 1 && (c == '?' || c == '.')};
    }
    if (++column == column_field.size()) {
        column = 0;
        row_ready = true;
        return Plain_value::row_complete;
    }
    return Plain_value::taken;
}

bool Mmcif_atom_site_parser::take_plain_values_bytewise() {
    const char* const b = line.data();
    const std::size_t n = line.size();
    const auto blank = [](char c) { return byte_classes.blank[static_cast<unsigned char>(c)] != 0; };
    std::size_t i = pos;
    for (;;) {
        while (i < n && blank(b[i])) ++i;
        if (i == n) {
            pos = n;
            keep_partial_row();
            have_line = false;
            return true;
        }
        std::size_t j = i + 1;
        while (j < n && !blank(b[j])) ++j;
        switch (take_plain_value(b, i, j)) {
            case Plain_value::not_plain:
                pos = i;
                return false;
            case Plain_value::row_complete:
                pos = j;
                return true;
            case Plain_value::taken:
                break;
        }
        i = j;
    }
}

namespace {

// is_short_decimal_word of three values at once: each the low `size`
// bytes of its word (the bytes above them need not be 0).
inline bool are_short_decimals(std::uint64_t x, std::size_t x_size, std::uint64_t y,
                               std::size_t y_size, std::uint64_t z, std::size_t z_size) {
    if (x_size - 1 >= 8 || y_size - 1 >= 8 || z_size - 1 >= 8) return false;
    // Per byte of x, y and z (8 bytes each): digit, point, minus.
    char block[64] = {};
    std::memcpy(block, &x, 8);
    std::memcpy(block + 8, &y, 8);
    std::memcpy(block + 16, &z, 8);
    const byte_masks::Masks m =
        portable_scan() ? byte_masks::scalar_masks(block) : byte_masks::sse2_masks(block);
    const auto digit = static_cast<unsigned>(m.digit);
    const auto point = static_cast<unsigned>(m.point);
    const auto minus = static_cast<unsigned>(m.minus);
    // Bit k of a value's mask: byte k is in the value.
    const unsigned in_x = (1u << x_size) - 1;
    const unsigned in_y = ((1u << y_size) - 1) << 8;
    const unsigned in_z = ((1u << z_size) - 1) << 16;
    const unsigned in_all = in_x | in_y | in_z;
    // Each byte a digit, a point, or a minus first; the digits and points
    // of each value.
    const bool bytes_fit = ((digit | point | (minus & 0x10101u)) & in_all) == in_all;
    const unsigned x_points = point & in_x;
    const unsigned y_points = point & in_y;
    const unsigned z_points = point & in_z;
    const bool one_point_each = (x_points & (x_points - 1)) == 0 &&
                                (y_points & (y_points - 1)) == 0 &&
                                (z_points & (z_points - 1)) == 0;
    const bool a_digit_each = (digit & in_x) != 0 && (digit & in_y) != 0 && (digit & in_z) != 0;
    return bytes_fit & one_point_each & a_digit_each;
}

// The trailing zeros of `bits`, 64 for none.
inline std::size_t trailing_zeros_or_64(std::uint64_t bits) {
    return bits == 0 ? 64 : static_cast<std::size_t>(__builtin_ctzll(bits));
}

// The trailing zeros of `bits`, at most 63.
inline std::size_t ctz_below_63(std::uint64_t bits) {
    return static_cast<std::size_t>(__builtin_ctzll(bits | std::uint64_t{1} << 63));
}

// Bits [at, at + 64) of the two words {low, high}, 0 past them (at below
// 128).
inline std::uint64_t bits_at(std::uint64_t low, std::uint64_t high, std::size_t at) {
    return at < 64 ? (low >> at) | ((high << 1) << (63 - at)) : high >> (at - 64);
}

}  // namespace

namespace {

// The decimal classes of the 32 bytes from b[x] on (x + 32 <= readable,
// the bytes of b readable), from the byte masks of a 64-byte block that
// holds them: bit k of `digit`, `point`, `minus` for byte x + k being a
// digit, '.', '-'.
template <byte_masks::Masks (*scan)(const char*)>
__attribute__((always_inline)) inline void decimal_classes_from(const char* b, std::size_t x,
                                                                std::size_t readable,
                                                                unsigned& digit, unsigned& point,
                                                                unsigned& minus) {
    char padded[64];
    std::size_t shift;
    const byte_masks::Masks m = scan(block_holding(b, readable, x, padded, shift));
    digit = static_cast<unsigned>(m.digit >> shift);
    point = static_cast<unsigned>(m.point >> shift);
    minus = static_cast<unsigned>(m.minus >> shift);
}

// What pass_over_lines needs of 64 bytes at `p`: bit k of `newline`,
// `non_blank` and `special` for byte k being a newline; no blank (blanks:
// space, tab, carriage return, newline); a quote, `#` or `_`. Per body of
// the byte masks; all give the same bits.
template <byte_masks::Masks (*scan)(const char*)>
__attribute__((always_inline)) inline void line_classes_64(const char* p, std::uint64_t& newline,
                                                           std::uint64_t& non_blank,
                                                           std::uint64_t& special) {
    const byte_masks::Masks m = scan(p);
    newline = m.newline;
    non_blank = ~(m.blank | m.newline);
    special = m.special | m.underscore;
}

// A body of the byte masks as pass_over_lines uses it, for code compiled
// for every x86-64 processor: the scalar one (only where it is chosen) and
// the SSE2 one.
template <byte_masks::Masks (*scan)(const char*), bool second_always>
struct Scan_with {
    // Whether the code it runs in has the processor's bit count.
    static constexpr bool has_bit_count = false;
    // Whether a line's second 64 bytes are scanned even when it ends in
    // its first (cheaper than the branch where a scan is a few vector
    // steps; not where it goes byte by byte).
    static constexpr bool second_word_always = second_always;
    static void scan_64(const char* p, std::uint64_t& newline, std::uint64_t& non_blank,
                        std::uint64_t& special) {
        line_classes_64<scan>(p, newline, non_blank, special);
    }
    static void decimal_classes_32(const char* b, std::size_t x, std::size_t readable,
                                   unsigned& digit, unsigned& point, unsigned& minus) {
        decimal_classes_from<scan>(b, x, readable, digit, point, minus);
    }
};
using Scan_bytes = Scan_with<byte_masks::scalar_masks, false>;
using Scan_16_bytes = Scan_with<byte_masks::sse2_masks, true>;

#if RINGCONF_WIDE_ROW_SCAN
// The AVX2 body, with the processor's bit count.
struct Scan_32_bytes {
    static constexpr bool has_bit_count = true;
    static constexpr bool second_word_always = true;
    __attribute__((target("avx2"))) static void scan_64(const char* p, std::uint64_t& newline,
                                                        std::uint64_t& non_blank,
                                                        std::uint64_t& special) {
        line_classes_64<byte_masks::avx2_masks>(p, newline, non_blank, special);
    }
    __attribute__((target("avx2"))) static void decimal_classes_32(const char* b, std::size_t x,
                                                                   std::size_t readable,
                                                                   unsigned& digit,
                                                                   unsigned& point,
                                                                   unsigned& minus) {
        decimal_classes_from<byte_masks::avx2_masks>(b, x, readable, digit, point, minus);
    }
};
#endif

}  // namespace

template <typename Scan, bool two_words>
inline Mmcif_atom_site_parser::Line_row_taken Mmcif_atom_site_parser::pass_over_row(
    const char* b, std::size_t n, std::size_t readable, std::uint64_t non_blank_low,
    std::uint64_t non_blank_high, std::uint64_t starts_low, std::uint64_t starts_high) {
    // A line of one word has nothing in the high ones.
    const std::uint64_t nb_high = two_words ? non_blank_high : 0;
    const std::uint64_t st_high = two_words ? starts_high : 0;
    // Bits [at, at + 64) of a line's two words, 0 past them.
    const auto bits_of = [](std::uint64_t low, std::uint64_t high, std::size_t at) {
        return two_words ? bits_at(low, high, at) : low >> at;
    };
    // The values: how many, and where the k-th starts in a word. With the
    // processor's bit count, a start among the first few is found by
    // clearing the bits before it; else by the bytes' running counts.
    std::uint64_t counts_low = 0, counts_high = 0;
    std::size_t low_count, high_count;
    if (Scan::has_bit_count) {
        low_count = static_cast<std::size_t>(__builtin_popcountll(starts_low));
        high_count = two_words ? static_cast<std::size_t>(__builtin_popcountll(st_high)) : 0;
    } else {
        counts_low = byte_prefix_counts(starts_low);
        counts_high = two_words ? byte_prefix_counts(st_high) : 0;
        low_count = static_cast<std::size_t>(counts_low >> 56);
        high_count = static_cast<std::size_t>(counts_high >> 56);
    }
    if (low_count + high_count != column_count) return Line_row_taken::no;
    const auto select = [](std::uint64_t bits, std::uint64_t counts, std::size_t k) {
        if (!Scan::has_bit_count) return select_in_word(bits, counts, k);
        if (k < 16) {
            for (; k >= 4; k -= 4) {
                bits &= bits - 1;
                bits &= bits - 1;
                bits &= bits - 1;
                bits &= bits - 1;
            }
            for (; k > 0; --k) bits &= bits - 1;
            return static_cast<std::size_t>(__builtin_ctzll(bits));
        }
        return select_in_word(bits, byte_prefix_counts(bits), k);
    };
    const auto start_of = [&](std::size_t column) {
        if (!two_words || column < low_count) return select(starts_low, counts_low, column);
        return 64 + select(st_high, counts_high, column - low_count);
    };
    // The size of the value at `at`; one of 63 bytes or more is left to
    // take_line_row (`too_long`).
    bool too_long = false;
    const auto size_at = [&](std::size_t at) {
        const std::size_t size = ctz_below_63(~bits_of(non_blank_low, nb_high, at));
        too_long = too_long || size == 63;
        return size;
    };
    // A field's text, as Line_row::text gives it.
    const auto text_of = [&](std::size_t f) {
        if (field_column[f] == no_column) return std::string_view();
        const std::size_t at = start_of(field_column[f]);
        const std::size_t size = size_at(at);
        if (size == 1 && (b[at] == '?' || b[at] == '.')) return std::string_view();
        return std::string_view(b + at, size);
    };

    const Mmcif_row_interest& interest = *row_interest;
    if (!interest.wants_no_row()) {
        const std::string_view name =
            text_of(interest.by_atom_name() ? f_atom_name : f_residue_name);
        bool wanted;
        if (!name.empty() && name.size() <= 8 &&
            static_cast<std::size_t>(name.data() - b) + 8 <= readable) {
            std::uint64_t word;
            std::memcpy(&word, name.data(), 8);
            wanted = interest.wanted_in_word(name, word);
        } else {
            wanted = interest.by_atom_name() ? interest.wanted_atom_name(name)
                                             : interest.wanted_residue_name(name);
        }
        if (too_long) return Line_row_taken::no;
        if (wanted) return Line_row_taken::wanted;
    }

    // The coordinates: three values from x's start on, within 63 bytes.
    const std::size_t x = start_of(field_column[f_x]);
    const std::uint64_t value_bits = bits_of(non_blank_low, nb_high, x);
    const std::uint64_t start_bits = bits_of(starts_low, st_high, x);
    const std::uint64_t after_x = start_bits & (start_bits - 1);
    const std::size_t y = ctz_below_63(after_x);
    const std::size_t z = ctz_below_63(after_x & (after_x - 1));
    const std::size_t z_size = ctz_below_63(~(value_bits >> z));
    if (z + z_size >= 63) return Line_row_taken::no;
    const std::size_t x_size = ctz_below_63(~value_bits);
    const std::size_t y_size = ctz_below_63(~(value_bits >> y));
    if (z + z_size <= 32 && x + 32 <= readable) {
        // The classes of the 32 bytes from x's start on.
        unsigned digit, point, minus;
        Scan::decimal_classes_32(b, x, readable, digit, point, minus);
        if (((x_size - 1) | (y_size - 1) | (z_size - 1)) >= 8) return Line_row_taken::no;
        const unsigned in_x = (1u << x_size) - 1;
        const unsigned in_y = ((1u << y_size) - 1) << y;
        const unsigned in_z = ((1u << z_size) - 1) << z;
        const unsigned firsts = 1u | 1u << y | 1u << z;
        const unsigned in_all = in_x | in_y | in_z;
        const unsigned x_points = point & in_x;
        const unsigned y_points = point & in_y;
        const unsigned z_points = point & in_z;
        // Each byte a digit, a point, or a minus first; a point at most and
        // a digit at least in each.
        const bool decimals = ((digit | point | (minus & firsts)) & in_all) == in_all &&
                              (x_points & (x_points - 1)) == 0 &&
                              (y_points & (y_points - 1)) == 0 &&
                              (z_points & (z_points - 1)) == 0 && (digit & in_x) != 0 &&
                              (digit & in_y) != 0 && (digit & in_z) != 0;
        if (!decimals) return Line_row_taken::no;
    } else {
        const auto word_at = [&](std::size_t at) {
            if (at + 8 > readable) return load_word(b, n, at);
            std::uint64_t t;
            std::memcpy(&t, b + at, 8);
            return t;
        };
        if (!are_short_decimals(word_at(x), x_size, word_at(x + y), y_size, word_at(x + z),
                                z_size)) {
            return Line_row_taken::no;
        }
    }

    bool is_record = true;
    if (field_column[f_group] != no_column) {
        const std::string_view group = text_of(f_group);
        is_record = group == "ATOM" || group == "HETATM";
    }
    int model = 1;
    if (field_column[f_model_number] != no_column) {
        // Most often the last column: the last value start.
        const std::size_t at =
            std::size_t{field_column[f_model_number]} + 1 == column_count
                ? (two_words && st_high != 0
                       ? 127 - static_cast<std::size_t>(__builtin_clzll(st_high))
                       : 63 - static_cast<std::size_t>(__builtin_clzll(starts_low)))
                : start_of(field_column[f_model_number]);
        const std::size_t size = size_at(at);
        const unsigned digit = static_cast<unsigned>(b[at] - '0');
        if (size == 1 && digit < 10) {
            model = static_cast<int>(digit);
        } else {
            const std::string_view text =
                size == 1 && (b[at] == '?' || b[at] == '.') ? std::string_view()
                                                            : std::string_view(b + at, size);
            if (!read_short_int(text, model)) model = 1;
        }
    }
    if (too_long) return Line_row_taken::no;
    note_model(is_record, model);
    return Line_row_taken::passed_over;
}

Mmcif_atom_site_parser::Line_row_taken Mmcif_atom_site_parser::pass_over_quickly() {
    const char* const b = line.data();
    const std::size_t n = line.size();
    if (n < 16 || n > 128 || b[0] == ';') return Line_row_taken::no;

    // The non-blank bits of the line's bytes, in two words, and whether a
    // quote, `#` or `_` stands anywhere.
    const bool portable = portable_scan();
    std::uint64_t non_blank[2] = {0, 0};
    bool special = false;
    for (std::size_t w = 0; 64 * w < n; ++w) {
        const byte_masks::Masks m = line_word_masks(b, n, w, portable);
        non_blank[w] = non_blank_word(m, n, w);
        special = special || (m.special | m.underscore) != 0;
    }
    if (special) return Line_row_taken::no;

    const std::uint64_t starts[2] = {non_blank[0] & ~(non_blank[0] << 1),
                                     non_blank[1] & ~((non_blank[1] << 1) | (non_blank[0] >> 63))};
    const Line_row_taken taken =
        portable ? (non_blank[1] == 0
                        ? pass_over_row<Scan_bytes, false>(b, n, n, non_blank[0], 0, starts[0], 0)
                        : pass_over_row<Scan_bytes, true>(b, n, n, non_blank[0], non_blank[1],
                                                          starts[0], starts[1]))
                 : (non_blank[1] == 0
                        ? pass_over_row<Scan_16_bytes, false>(b, n, n, non_blank[0], 0, starts[0], 0)
                        : pass_over_row<Scan_16_bytes, true>(b, n, n, non_blank[0], non_blank[1],
                                                             starts[0], starts[1]));
    if (taken != Line_row_taken::passed_over) return Line_row_taken::no;
    pos = n;
    have_line = false;
    return Line_row_taken::passed_over;
}

template <typename Scan>
inline Mmcif_atom_site_parser::Passed_lines Mmcif_atom_site_parser::pass_over_lines_with(
    std::string_view bytes) {
    Passed_lines passed{0, 0, false};
    const char* p = bytes.data();
    const char* const bytes_end = p + bytes.size();
    for (;;) {
        // The line at p, from its first 128 bytes (with 8 more to read
        // past its end): a line whose bytes would run past the bytes given
        // waits for more. One of 128 bytes or more is left to the line by
        // line reading, as is one that does not start a row.
        const std::size_t left = static_cast<std::size_t>(bytes_end - p);
        if (left < 128 + 8) return passed;
        // Both words (see second_word_always): whether a line ends in the
        // first or the second differs from row to row, which a branch would
        // guess wrong.
        std::uint64_t newline[2], non_blank[2], special[2];
        Scan::scan_64(p, newline[0], non_blank[0], special[0]);
        if (Scan::second_word_always || newline[0] == 0) {
            Scan::scan_64(p + 64, newline[1], non_blank[1], special[1]);
        } else {
            newline[1] = non_blank[1] = special[1] = 0;
        }
        if ((newline[0] | newline[1]) == 0) {
            passed.stopped = true;
            return passed;
        }
        const std::size_t in_first = trailing_zeros_or_64(newline[0]);
        const std::size_t length =
            in_first + (newline[0] == 0 ? trailing_zeros_or_64(newline[1]) : 0);
        const std::uint64_t all = ~std::uint64_t{0};
        const std::uint64_t keep[2] = {length >= 64 ? all : (std::uint64_t{1} << length) - 1,
                                       length >= 64 ? (std::uint64_t{1} << (length - 64)) - 1 : 0};
        non_blank[0] &= keep[0];
        non_blank[1] &= keep[1];
        special[0] &= keep[0];
        special[1] &= keep[1];
        // As give_line drops a carriage return at the end (a blank).
        const std::size_t n = length > 0 && p[length - 1] == '\r' ? length - 1 : length;
        // A line turned down here is turned down by pass_over_line too.
        if (n < 16 || p[0] == ';' || (special[0] | special[1]) != 0) {
            quick_refused_line = line_number + 1;
            passed.stopped = true;
            return passed;
        }
        const std::uint64_t starts[2] = {
            non_blank[0] & ~(non_blank[0] << 1),
            non_blank[1] & ~((non_blank[1] << 1) | (non_blank[0] >> 63))};
        const Line_row_taken taken =
            pass_over_row<Scan, true>(p, n, left, non_blank[0], non_blank[1], starts[0], starts[1]);
        if (taken == Line_row_taken::wanted) {
            // Handed out as take_line_row would (pass_over_row has counted
            // one value per column).
            std::array<std::uint16_t, field_count> field_starts;
            find_field_starts(starts, 2, field_starts.data());
            const Line_row row{p, n, non_blank, 2, field_column.data(), field_starts.data()};
            ++line_number;
            fill_atom(waiting_row, row, loop_has[f_group], line_number, occupancy_and_b);
            line_row_waiting = true;
            ++passed.lines;
            passed.bytes += length + 1;
            passed.stopped = true;
            return passed;
        }
        if (taken != Line_row_taken::passed_over) {
            quick_refused_line = line_number + 1;
            passed.stopped = true;
            return passed;
        }
        ++line_number;
        ++passed.lines;
        passed.bytes += length + 1;
        p += length + 1;
    }
}

Mmcif_atom_site_parser::Passed_lines Mmcif_atom_site_parser::pass_over_lines_portably(
    std::string_view bytes) {
    if (byte_masks::chosen_body() == byte_masks::Body::scalar) {
        return pass_over_lines_with<Scan_bytes>(bytes);
    }
    return pass_over_lines_with<Scan_16_bytes>(bytes);
}

#if RINGCONF_WIDE_ROW_SCAN
__attribute__((target("avx2,popcnt,bmi,bmi2"), flatten)) Mmcif_atom_site_parser::Passed_lines
Mmcif_atom_site_parser::pass_over_lines_widely(std::string_view bytes) {
    return pass_over_lines_with<Scan_32_bytes>(bytes);
}
#endif

Mmcif_atom_site_parser::Passed_lines Mmcif_atom_site_parser::pass_over_lines(
    std::string_view bytes) {
    if (!quick_lines()) return Passed_lines{0, 0, true};
#if RINGCONF_WIDE_ROW_SCAN
    if (wide_scan) return pass_over_lines_widely(bytes);
#endif
    return pass_over_lines_portably(bytes);
}

Mmcif_atom_site_parser::Line_row_taken Mmcif_atom_site_parser::take_line_row(Mmcif_atom& atom) {
    if (row_interest != nullptr && quick_layout && quick_refused_line != line_number &&
        pass_over_quickly() == Line_row_taken::passed_over) {
        return Line_row_taken::passed_over;
    }
    const char* const b = line.data();
    const std::size_t n = line.size();
    const std::size_t columns = column_field.size();
    if (n == 0 || n > 64 * max_line_words || b[0] == ';' || columns > 32 * max_line_words) {
        return Line_row_taken::no;
    }
    Line_scan scan;
    scan_line(b, n, scan);
    if (scan.underscore) return Line_row_taken::no;
    const std::size_t word_count = (n + 63) / 64;
    std::uint64_t starts[max_line_words];
    bool same_starts = word_count == row_start_words;
    for (std::size_t w = 0; w < word_count; ++w) {
        const std::uint64_t nb = scan.non_blank[w];
        const std::uint64_t before = (nb << 1) | (w > 0 ? scan.non_blank[w - 1] >> 63 : 0);
        starts[w] = nb & ~before;
        if ((starts[w] & scan.quote_or_hash[w]) != 0) return Line_row_taken::no;
        same_starts = same_starts && starts[w] == row_starts[w];
    }
    if (!same_starts) {
        if (!find_field_starts(starts, word_count, field_start.data())) return Line_row_taken::no;
        for (std::size_t w = 0; w < word_count; ++w) row_starts[w] = starts[w];
        row_start_words = word_count;
    }

    static_assert(Line_row::no_column == no_column, "one mark for a field without column");
    const Line_row row{b, n, scan.non_blank, word_count, field_column.data(), field_start.data()};
    if (row_interest != nullptr && passes_over(row)) {
        pos = n;
        have_line = false;
        return Line_row_taken::passed_over;
    }
    fill_atom(atom, row, loop_has[f_group], line_number, occupancy_and_b);
    row_line = line_number;
    pos = n;
    have_line = false;
    return Line_row_taken::row;
}

bool Mmcif_atom_site_parser::find_field_starts(const std::uint64_t* starts, std::size_t word_count,
                                               std::uint16_t* field_starts) const {
    // The first byte of each value, in order: at most one value in two
    // bytes.
    std::uint16_t first[32 * max_line_words];
    std::size_t values = 0;
    for (std::size_t w = 0; w < word_count; ++w) {
        const std::size_t base = w * 64;
        for (std::uint64_t bits = starts[w]; bits != 0; bits &= bits - 1) {
            first[values++] =
                static_cast<std::uint16_t>(base + static_cast<std::size_t>(__builtin_ctzll(bits)));
        }
    }
    if (values != column_count) return false;
    for (std::size_t f = 0; f < field_count; ++f) {
        field_starts[f] = field_column[f] == no_column ? 0 : first[field_column[f]];
    }
    return true;
}

template <typename Row>
bool Mmcif_atom_site_parser::passes_over(const Row& row) {
    const Mmcif_row_interest& interest = *row_interest;
    if (!interest.wants_no_row()) {
        const bool wanted = interest.by_atom_name()
                                ? interest.wanted_atom_name(row.text(f_atom_name))
                                : interest.wanted_residue_name(row.text(f_residue_name));
        if (wanted) return false;
    }
    // A row whose coordinates do not read is handed out: its reader says so.
    if (!row.decimal_reads(f_x) || !row.decimal_reads(f_y) || !row.decimal_reads(f_z)) {
        return false;
    }
    bool is_record = true;
    if (loop_has[f_group]) {
        const std::string_view group = row.text(f_group);
        is_record = group == "ATOM" || group == "HETATM";
    }
    int model = 1;
    if (!row.integer(f_model_number, model)) model = 1;
    note_model(is_record, model);
    return true;
}

void Mmcif_atom_site_parser::take_text_line() {
    if (!line.empty() && line[0] == ';') {
        in_text = false;
        pos = 1;
        const std::size_t size = text_kept ? storage.size() - text_offset : 0;
        end_value(text_field, nullptr, size, text_offset, true, false);
        return;
    }
    if (text_kept) {
        storage.push_back('\n');
        storage.append(line);
    }
    have_line = false;
}

void Mmcif_atom_site_parser::end_input() {
    if (in_text || expect_atom_site_value || (mode == Mode::atom_rows && column != 0) ||
        source_damaged) {
        finish(Mmcif_status::damaged);
    } else if (mode == Mode::atom_rows) {
        finish(Mmcif_status::end);
    } else if (mode == Mode::loop_tags && loop_is_atom_site) {
        start_rows();
        if (mode != Mode::finished) finish(Mmcif_status::end);
    } else {
        end_block();
    }
}

std::uint8_t Mmcif_atom_site_parser::begin_value(std::uint64_t first_line) {
    switch (mode) {
        case Mode::before_block:
            // The first significant token opens no data block.
            finish(Mmcif_status::damaged);
            return no_target;
        case Mode::block:
            if (!expect_value) return no_target;  // a stray value
            expect_value = false;
            if (!expect_atom_site_value) return no_target;
            expect_atom_site_value = false;
            if (!pairs_seen) {
                pairs_seen = true;
                pairs_line = first_line;
            }
            return expected_slot == no_target ? no_target
                                              : static_cast<std::uint8_t>(pair_target + expected_slot);
        case Mode::loop_tags:
            if (!loop_is_atom_site) {
                mode = Mode::skip_loop;
                return no_target;
            }
            start_rows();
            if (mode == Mode::finished) return no_target;
            break;
        case Mode::skip_loop:
        case Mode::finished:
            return no_target;
        case Mode::atom_rows:
            break;
    }
    if (column == 0) row_line = first_line;
    return column_field[column];
}

void Mmcif_atom_site_parser::end_value(std::uint8_t target, const char* data, std::size_t size,
                                       std::size_t offset, bool stored, bool null) {
    if (mode == Mode::atom_rows) {
        if (target != no_target) slots[target] = Slot{data, size, offset, stored, null};
        if (++column == column_field.size()) {
            column = 0;
            row_ready = true;
        }
        return;
    }
    if (target == no_target || target < pair_target) return;
    // A pair's value outlives its line.
    if (!stored) {
        offset = storage.size();
        storage.append(data, size);
    }
    const std::size_t index = target - pair_target;
    pair_slots[index] = Slot{nullptr, size, offset, true, null};
    pair_has[index] = true;
}

void Mmcif_atom_site_parser::take_tag(std::string_view tag) {
    switch (mode) {
        case Mode::before_block:
            finish(Mmcif_status::damaged);
            return;
        case Mode::atom_rows:
            // The loop ends here; a row cut short is damage.
            finish(column == 0 ? Mmcif_status::end : Mmcif_status::damaged);
            return;
        case Mode::loop_tags: {
            if (column_field.empty()) loop_is_atom_site = starts_with_nocase(tag, atom_site_prefix);
            std::uint8_t field = no_target;
            std::uint8_t choice = 0;
            if (loop_is_atom_site && !find_column(tag, field, choice)) field = no_target;
            column_field.push_back(field);
            column_choice.push_back(choice);
            return;
        }
        case Mode::skip_loop:
            mode = Mode::block;
            break;
        case Mode::block:
            break;
        case Mode::finished:
            return;
    }
    if (expect_atom_site_value) {
        // An `_atom_site` tag without its value.
        finish(Mmcif_status::damaged);
        return;
    }
    expect_value = true;
    if (starts_with_nocase(tag, atom_site_prefix)) {
        expect_atom_site_value = true;
        std::uint8_t field = no_target;
        std::uint8_t choice = 0;
        expected_slot = find_column(tag, field, choice) ? static_cast<std::uint8_t>(2 * field + choice)
                                                        : no_target;
    }
}

void Mmcif_atom_site_parser::take_keyword(Token token) {
    switch (mode) {
        case Mode::before_block:
            if (token == Token::data) {
                mode = Mode::block;
            } else {
                finish(Mmcif_status::damaged);
            }
            return;
        case Mode::atom_rows:
            finish(column == 0 ? Mmcif_status::end : Mmcif_status::damaged);
            return;
        case Mode::loop_tags:
            if (loop_is_atom_site) {
                // A loop without rows.
                start_rows();
                if (mode != Mode::finished) finish(Mmcif_status::end);
                return;
            }
            mode = Mode::block;
            break;
        case Mode::skip_loop:
            mode = Mode::block;
            break;
        case Mode::block:
            break;
        case Mode::finished:
            return;
    }
    if (expect_atom_site_value) {
        finish(Mmcif_status::damaged);
        return;
    }
    expect_value = false;
    if (token == Token::loop) {
        mode = Mode::loop_tags;
        loop_is_atom_site = false;
        column_field.clear();
        column_choice.clear();
    } else if (token == Token::data) {
        end_block();
    }
}

void Mmcif_atom_site_parser::start_rows() {
    // Per field, the preferred one of the columns the loop has; any other
    // column for that field is not read.
    std::array<std::uint8_t, field_count> best;
    best.fill(2);
    for (std::size_t c = 0; c < column_field.size(); ++c) {
        const std::uint8_t f = column_field[c];
        if (f != no_target && column_choice[c] < best[f]) best[f] = column_choice[c];
    }
    loop_has.fill(false);
    for (std::size_t c = 0; c < column_field.size(); ++c) {
        const std::uint8_t f = column_field[c];
        if (f == no_target) continue;
        if (column_choice[c] != best[f] || loop_has[f]) {
            column_field[c] = no_target;
        } else {
            loop_has[f] = true;
        }
    }
    field_column.fill(no_column);
    for (std::size_t c = 0; c < column_field.size() && c < no_column; ++c) {
        if (column_field[c] != no_target) field_column[column_field[c]] = static_cast<std::uint16_t>(c);
    }
    row_start_words = 0;
    pairs_seen = false;
    column_count = column_field.size();
    quick_layout = loop_has[f_x] && loop_has[f_y] && loop_has[f_z] &&
                   field_column[f_y] == field_column[f_x] + 1 &&
                   field_column[f_z] == field_column[f_x] + 2 && column_field.size() <= 64;
    if (!loop_has[f_x] || !loop_has[f_y] || !loop_has[f_z]) {
        finish(Mmcif_status::no_coordinates);
        return;
    }
    mode = Mode::atom_rows;
    column = 0;
}

void Mmcif_atom_site_parser::end_block() {
    if (!pairs_seen) {
        finish(Mmcif_status::no_coordinates);
        return;
    }
    if (!pair_has[2 * f_x] || !pair_has[2 * f_y] || !pair_has[2 * f_z]) {
        finish(Mmcif_status::no_coordinates);
        return;
    }
    pair_row_ready = true;
    finish(Mmcif_status::end);
}

void Mmcif_atom_site_parser::keep_partial_row() {
    if (mode != Mode::atom_rows || column == 0) return;
    for (std::size_t c = 0; c < column; ++c) {
        const std::uint8_t f = column_field[c];
        if (f == no_target || slots[f].stored) continue;
        Slot& slot = slots[f];
        slot.offset = storage.size();
        storage.append(slot.data, slot.size);
        slot.stored = true;
    }
}

void Mmcif_atom_site_parser::fill(Mmcif_atom& atom, const Slot* values, const bool* present,
                                  std::uint64_t first_line) const {
    std::array<std::string_view, field_count> texts;
    for (std::size_t f = 0; f < field_count; ++f) {
        const Slot& slot = values[f];
        texts[f] = !present[f] || slot.null
                       ? std::string_view()
                       : std::string_view(slot.stored ? storage.data() + slot.offset : slot.data,
                                          slot.size);
    }
    fill_atom(atom, Text_row{texts.data()}, present[f_group], first_line, occupancy_and_b);
}
