#include "readers/mmcif_atom_site_parser.h"

#include <charconv>
#include <cstring>
#include <system_error>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

}  // namespace

bool is_mmcif_start(std::string_view first_significant_line) {
    std::size_t i = 0;
    while (i < first_significant_line.size() &&
           (first_significant_line[i] == ' ' || first_significant_line[i] == '\t')) {
        ++i;
    }
    return starts_with_nocase(first_significant_line.substr(i), "data_");
}

Mmcif_atom_site_parser::Mmcif_atom_site_parser() { reset(); }

void Mmcif_atom_site_parser::reset() {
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
    column = 0;
    loop_has.fill(false);
    slots.fill(Slot{nullptr, 0, 0, false, false});
    row_line = 0;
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
        if (row_ready) {
            row_ready = false;
            fill(atom, slots.data(), loop_has.data(), row_line);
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
        if (mode == Mode::atom_rows && take_plain_values()) continue;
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

// Bit k of words[k / 64] tells whether byte k of `line` is no blank, for a
// line of at most 64 * word_count bytes; the bits past its end are 0.
void mark_non_blank(std::string_view line, std::uint64_t* words, std::size_t word_count) {
    for (std::size_t w = 0; w < word_count; ++w) words[w] = 0;
    const char* const b = line.data();
    const std::size_t n = line.size();
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, tab)),
                                           _mm_cmpeq_epi8(bytes, cr));
        const std::uint64_t bits =
            static_cast<std::uint16_t>(~static_cast<unsigned>(_mm_movemask_epi8(blank)));
        words[i / 64] |= bits << (i % 64);
    }
#endif
    for (; i < n; ++i) {
        if (!is_blank(b[i])) words[i / 64] |= std::uint64_t{1} << (i % 64);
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
    const std::size_t columns = column_field.size();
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
        const char c = b[i];
        if (byte_classes.special[static_cast<unsigned char>(c)] != 0) {
            const char folded = static_cast<char>(c | 0x20);
            if (folded >= 'a' && folded <= 'z') {
                // Perhaps a keyword.
                if (j - i >= 5) {
                    pos = i;
                    return false;
                }
            } else if (!(c == ';' && i != 0)) {
                pos = i;
                return false;
            }
        }
        if (column == 0) row_line = line_number;
        const std::uint8_t f = column_field[column];
        if (f != no_target) {
            slots[f] = Slot{b + i, j - i, 0, false, j - i == 1 && (c == '?' || c == '.')};
        }
        if (++column == columns) {
            column = 0;
            pos = j;
            row_ready = true;
            return true;
        }
    }
}

bool Mmcif_atom_site_parser::take_plain_values_bytewise() {
    const char* const b = line.data();
    const std::size_t n = line.size();
    const std::size_t columns = column_field.size();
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
        const char c = b[i];
        std::size_t j = i + 1;
        while (j < n && !blank(b[j])) ++j;
        if (byte_classes.special[static_cast<unsigned char>(c)] != 0) {
            const char folded = static_cast<char>(c | 0x20);
            if (folded >= 'a' && folded <= 'z') {
                // Perhaps a keyword.
                if (j - i >= 5) {
                    pos = i;
                    return false;
                }
            } else if (!(c == ';' && i != 0)) {
                pos = i;
                return false;
            }
        }
        if (column == 0) row_line = line_number;
        const std::uint8_t f = column_field[column];
        if (f != no_target) {
            slots[f] = Slot{b + i, j - i, 0, false, j - i == 1 && (c == '?' || c == '.')};
        }
        i = j;
        if (++column == columns) {
            column = 0;
            pos = i;
            row_ready = true;
            return true;
        }
    }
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
    pairs_seen = false;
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
    const auto text = [&](std::size_t f) -> std::string_view {
        if (!present[f]) return std::string_view();
        const Slot& slot = values[f];
        if (slot.null) return std::string_view();
        return std::string_view(slot.stored ? storage.data() + slot.offset : slot.data, slot.size);
    };
    atom.group = text(f_group);
    atom.has_group = present[f_group];
    atom.atom_name = text(f_atom_name);
    atom.alt_id = text(f_alt_id);
    atom.residue_name = text(f_residue_name);
    atom.chain = text(f_chain);
    atom.insertion_code = text(f_insertion_code);
    atom.element = text(f_element);

    atom.residue_number = 0;
    atom.has_residue_number = read_int(text(f_residue_number), atom.residue_number);
    if (!atom.has_residue_number) atom.residue_number = 0;

    double x = 0.0, y = 0.0, z = 0.0;
    const bool x_read = read_double(text(f_x), x);
    const bool y_read = read_double(text(f_y), y);
    const bool z_read = read_double(text(f_z), z);
    atom.coordinates = Point_3D(x, y, z);
    atom.coordinates_read = x_read && y_read && z_read;

    atom.occupancy = 0.0;
    atom.has_occupancy = read_double(text(f_occupancy), atom.occupancy);
    atom.b_factor = 0.0;
    atom.has_b_factor = read_double(text(f_b_factor), atom.b_factor);

    atom.model_number = 1;
    if (!read_int(text(f_model_number), atom.model_number)) atom.model_number = 1;

    atom.line_number = first_line;
}
