#ifndef RINGCONF_READERS_MMCIF_LINE_MASKS_H
#define RINGCONF_READERS_MMCIF_LINE_MASKS_H

// The byte masks of a line given by itself (not read ahead), word by word,
// for the token reading's blanks and the row-line reading's classes.

#include <cstddef>
#include <cstdint>

#include "readers/byte_masks.h"
#include "readers/mmcif_row_line.h"

namespace mmcif_line_masks {

// Whether the line scans of this process take the scalar body of the byte
// masks; they take the SSE2 one otherwise (code compiled for every x86-64
// processor: the AVX2 body serves the read-ahead scan, compiled for it).
inline bool portable_scan() { return byte_masks::chosen_body() == byte_masks::Body::scalar; }

// The byte masks of bytes [64 * w, 64 * w + 64) of a line of n bytes at b
// (64 * w < n), read only within the line; the bits past its end are 0.
__attribute__((always_inline)) inline byte_masks::Masks line_word_masks(const char* b,
                                                                        std::size_t n,
                                                                        std::size_t w,
                                                                        bool portable) {
    const std::size_t at = 64 * w;
    char padded[64];
    std::size_t shift;
    const char* const block = mmcif_row_line::block_holding(b, n, at, padded, shift);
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

}  // namespace mmcif_line_masks
#endif
