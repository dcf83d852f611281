#ifndef RINGCONF_READERS_CIF_TOKENIZER_H
#define RINGCONF_READERS_CIF_TOKENIZER_H

// The tokens of CIF text, one line at a time: what the `_atom_site` parser
// builds its blocks, loops, tag-value pairs and rows from.
//
//   - Whitespace (blank, tab, carriage return) separates tokens; `#` at a
//     token start opens a comment to the end of the line.
//   - A value in '...' or "..." ends at the first matching quote that is
//     followed by whitespace or the end of the line; a quote not closed so
//     on its line is a bad quote.
//   - `;` first on a line opens (and later closes) a text field, whose
//     lines the parser collects: only that first `;` is a token here.
//   - A tag starts with `_`; the keywords `loop_`, `data_...`, `save_...`,
//     `global_` and `stop_` are told in any letter case.
//   - Any other run of non-blank bytes is a plain value.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cif {

enum class Token { none, value, tag, loop, data, other_keyword, text_start, bad_quote };

// The token of `line` from byte `pos` on: its kind, its text (a quoted
// value without its quotes, `quoted` then true) and `pos` moved past it.
// none: only blanks or a comment remain (pos is then the line's size).
Token read_token(std::string_view line, std::size_t& pos, std::string_view& text, bool& quoted);

// What a byte can do at the start of a token: `blank` separates tokens;
// `special` may open something other than a plain value (quote, comment,
// tag, text field, keyword).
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
inline constexpr Byte_classes byte_classes;

inline bool is_blank(char c) { return byte_classes.blank[static_cast<unsigned char>(c)] != 0; }

// Whether the non-blank bytes [i, j) of the line from `b` on, between
// blanks or the line's ends, are a plain value for certain: true unless
// they may be a quote, comment, tag, text field or keyword, which
// read_token then tells.
inline bool is_plain_value(const char* b, std::size_t i, std::size_t j) {
    const char c = b[i];
    if (byte_classes.special[static_cast<unsigned char>(c)] == 0) return true;
    const char folded = static_cast<char>(c | 0x20);
    // A letter opens a keyword only in a token of five bytes at least; a
    // `;` a text field only first on its line.
    if (folded >= 'a' && folded <= 'z') return j - i < 5;
    return c == ';' && i != 0;
}

// Whether `line` closes an open text field (and opens none: its `;` ends
// the field's value).
inline bool closes_text_field(std::string_view line) { return !line.empty() && line[0] == ';'; }

inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` starts with `prefix` (lower case) in any letter case.
inline bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != prefix[i]) return false;
    }
    return true;
}

// `text` is `word` (lower case) in any letter case.
inline bool equal_nocase(std::string_view text, std::string_view word) {
    return text.size() == word.size() && starts_with_nocase(text, word);
}

}  // namespace cif

#endif
