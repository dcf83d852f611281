/*
 * Splits a line into tokens, one per call, with pos carrying the place from call to call. The
 * first non-blank byte decides between comment, text field, quoted value and a run up to the next
 * blank, which is then sorted into tag, keyword or plain value. The text handed out is a view into
 * the line, valid only as long as its bytes.
 */
#include "readers/cif_tokenizer.h"

#include <cstring>

namespace cif {

Token read_token(std::string_view line, std::size_t& pos, std::string_view& text, bool& quoted) {
    const char* const b = line.data();
    const std::size_t n = line.size();
    std::size_t i = pos;
    while (i < n && is_blank(b[i])) ++i;
    if (i == n || b[i] == '#') {
        pos = n;
        return Token::none;
    }
    const char c = b[i];
    // Only at byte 0: after a blank, ';' begins a plain value.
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
            // In 'a'b' the quote after a is followed by b, so the search goes on and the value is
            // a'b.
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
    // The shortest keywords, such as loop_, have five bytes.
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

}  // namespace cif
