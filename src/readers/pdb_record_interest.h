#ifndef RINGCONF_READERS_PDB_RECORD_INTEREST_H
#define RINGCONF_READERS_PDB_RECORD_INTEREST_H

#include <cstdint>
#include <string_view>
#include <vector>

#include "readers/record_filter.h"

// The PDB form of a record filter, which the structure reader makes from
// it: the records whose trimmed atom name (columns 13-16) or trimmed
// residue name (columns 18-20) is one of the filter's names. The structure
// reader hands out only the records that may match it and the records with
// a reading problem, and passes over the others after checking them (see
// check_pdb_record).
//
// Names are trimmed as strip_view trims them and compared exactly. An
// interest may also let through a few records that do not match: it is a
// filter, not a verdict.
class Pdb_record_interest {
public:
    // No record matters until set() is called.
    Pdb_record_interest() = default;

    // The records the filter names.
    void set(const Record_filter& filter);

    // Whether the record line (an ATOM or HETATM line) may match. Lines of
    // 52 characters or fewer, which hold no names, never match.
    bool may_match(std::string_view line) const {
        if (line.size() <= 52) return false;
        const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(line.data()) + first;
        const std::uint32_t field =
            (std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
             std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24) &
            field_mask;
        // The field as it stands, when blanks are its only whitespace: one
        // of the blank-padded forms of a name.
        if (!has_control(field | (0x41414141u & ~field_mask))) {
            return (filter >> filter_bit(field)) & 1 && holds(padded_keys, field);
        }
        return holds(keys, trimmed_key(line.data() + first, width));
    }

private:
    // The name in a field of up to four bytes, trimmed of whitespace, as
    // one word: its bytes from the lowest up, and its length above them.
    static std::uint64_t trimmed_key(const char* field, std::size_t size) {
        std::uint32_t bytes = 0;
        unsigned kept = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned char c = static_cast<unsigned char>(field[i]);
            bytes |= std::uint32_t{c} << (8 * i);
            const bool space = c == ' ' || (c >= '\t' && c <= '\r');
            kept |= static_cast<unsigned>(!space) << i;
        }
        if (kept == 0) return 0;
        const unsigned low = static_cast<unsigned>(__builtin_ctz(kept));
        const unsigned high = 31u - static_cast<unsigned>(__builtin_clz(kept));
        const unsigned length = high - low + 1;
        const std::uint64_t name =
            (std::uint64_t{bytes} >> (8 * low)) & ((std::uint64_t{1} << (8 * length)) - 1);
        return name | (std::uint64_t{length} << 32);
    }
    // Whether any byte is below a blank (as tab, line feed and carriage
    // return are).
    static bool has_control(std::uint32_t bytes) {
        return ((bytes - 0x20202020u) & ~bytes & 0x80808080u) != 0;
    }
    static bool holds(const std::vector<std::uint64_t>& set, std::uint64_t key) {
        for (const std::uint64_t known : set) {
            if (known == key) return true;
        }
        return false;
    }
    static unsigned filter_bit(std::uint64_t key) {
        return static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 58);
    }
    void clear(std::size_t field_first, std::size_t field_width);
    void add(std::string_view name);

    // The field: 0-based first column and width.
    std::size_t first = 12;
    std::size_t width = 4;
    std::uint32_t field_mask = 0xFFFFFFFFu;
    // The names as trimmed_key gives them.
    std::vector<std::uint64_t> keys;
    // Each name in each place the field has for it, padded with blanks, as
    // the field's bytes from the lowest up.
    std::vector<std::uint64_t> padded_keys;
    // A bit per filter_bit of the padded keys: most records are passed over
    // with one test.
    std::uint64_t filter = 0;
};

#endif
