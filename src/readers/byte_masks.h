#ifndef RINGCONF_READERS_BYTE_MASKS_H
#define RINGCONF_READERS_BYTE_MASKS_H

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The byte classes the readers look for, as bit masks of a block of 64
// bytes: bit k of a mask tells whether byte k is of that class. The one
// place of the readers with vector instructions: each function has a
// portable (scalar) body, one with the 16-byte registers every x86-64
// processor has (SSE2), and one with the 32-byte registers of processors
// that have them (AVX2). All bodies give the same bits; the readers use
// the body chosen once for the process (`chosen_body`), so only speed
// depends on the processor.
namespace byte_masks {

struct Masks {
    std::uint64_t newline;     // '\n'
    std::uint64_t space;       // ' '
    std::uint64_t blank;       // space, tab, carriage return
    std::uint64_t special;     // a quote (' or "), '#': bytes that open something in a CIF line
    std::uint64_t underscore;  // '_'
    std::uint64_t digit;       // '0' to '9'
    std::uint64_t point;       // '.'
    std::uint64_t minus;       // '-'
};

enum class Body { scalar, sse2, avx2 };

const char* name(Body body);
// Whether this processor runs the body.
bool runs_here(Body body);

// The body for the process: the one the environment variable RINGCONF_SCAN
// names (scalar, sse2 or avx2), else the fastest the processor runs. Chosen
// at the first call; the same for the process after.
Body chosen_body();
// Why RINGCONF_SCAN cannot be followed (an unknown value, or a body the
// processor does not run), naming the choices; nothing when it can or is
// not set.
std::optional<std::string> scan_choice_problem();

// The masks of the 64 bytes at p, all readable, with each body (inline, so
// that a caller keeps only the masks it uses; a caller of the AVX2 body
// must itself be compiled for AVX2, with a target attribute, and run only
// where runs_here(Body::avx2)).
inline Masks scalar_masks(const char* p) {
    Masks m{0, 0, 0, 0, 0, 0, 0, 0};
    for (unsigned k = 0; k < 64; ++k) {
        const char c = p[k];
        if (c == '\n') m.newline |= (std::uint64_t{1} << k);
        if (c == ' ') m.space |= (std::uint64_t{1} << k);
        if (c == ' ' || c == '\t' || c == '\r') m.blank |= (std::uint64_t{1} << k);
        if (c == '\'' || c == '"' || c == '#') m.special |= (std::uint64_t{1} << k);
        if (c == '_') m.underscore |= (std::uint64_t{1} << k);
        if (c >= '0' && c <= '9') m.digit |= (std::uint64_t{1} << k);
        if (c == '.') m.point |= (std::uint64_t{1} << k);
        if (c == '-') m.minus |= (std::uint64_t{1} << k);
    }
    return m;
}

__attribute__((target("sse2"))) inline Masks sse2_masks(const char* p) {
    Masks m{0, 0, 0, 0, 0, 0, 0, 0};
    const auto mask = [](__m128i is) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(is)));
    };
    for (unsigned k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto is = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        // Tab (0x09) and carriage return (0x0d) are the bytes that `| 4`
        // makes 0x0d; '"' (0x22) and '#' (0x23) those that `| 1` makes '#'.
        const __m128i blank = _mm_or_si128(
            is(' '), _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(4)), _mm_set1_epi8('\r')));
        const __m128i special = _mm_or_si128(
            is('\''), _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(1)), _mm_set1_epi8('#')));
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
        const unsigned shift = 16 * k;
        m.newline |= mask(is('\n')) << shift;
        m.space |= mask(is(' ')) << shift;
        m.blank |= mask(blank) << shift;
        m.special |= mask(special) << shift;
        m.underscore |= mask(is('_')) << shift;
        m.digit |= mask(digit) << shift;
        m.point |= mask(is('.')) << shift;
        m.minus |= mask(is('-')) << shift;
    }
    return m;
}

__attribute__((target("avx2"))) inline Masks avx2_masks(const char* p) {
    Masks m{0, 0, 0, 0, 0, 0, 0, 0};
    // A set holds at most one byte of each low half-byte: a byte is in it
    // when the table, looked up by its low half-byte, gives the byte itself
    // (a byte of 0x80 or more looks up 0). 0x80 stands where the set has no
    // byte.
    const __m256i blank_table = _mm256_setr_epi8(
        ' ', -128, -128, -128, -128, -128, -128, -128, -128, '\t', -128, -128, -128, '\r', -128,
        -128, ' ', -128, -128, -128, -128, -128, -128, -128, -128, '\t', -128, -128, -128, '\r',
        -128, -128);
    const __m256i special_table = _mm256_setr_epi8(
        -128, -128, '"', '#', -128, -128, -128, '\'', -128, -128, -128, -128, -128, -128, -128,
        -128, -128, -128, '"', '#', -128, -128, -128, '\'', -128, -128, -128, -128, -128, -128,
        -128, -128);
    for (unsigned k = 0; k < 2; ++k) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
        const __m256i offset = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
        const __m256i digit =
            _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(9)), offset);
        const __m256i blank = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(blank_table, bytes), bytes);
        const __m256i special =
            _mm256_cmpeq_epi8(_mm256_shuffle_epi8(special_table, bytes), bytes);
        const unsigned shift = 32 * k;
#define RINGCONF_MASK(v) (std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(v))} << shift)
#define RINGCONF_IS(c) RINGCONF_MASK(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c)))
        m.newline |= RINGCONF_IS('\n');
        m.space |= RINGCONF_IS(' ');
        m.blank |= RINGCONF_MASK(blank);
        m.special |= RINGCONF_MASK(special);
        m.underscore |= RINGCONF_IS('_');
        m.digit |= RINGCONF_MASK(digit);
        m.point |= RINGCONF_IS('.');
        m.minus |= RINGCONF_IS('-');
#undef RINGCONF_IS
#undef RINGCONF_MASK
    }
    return m;
}

// The classes a decimal is told by, of the 32 bytes at p, all readable:
// bit k for byte k being a digit ('0' to '9'), a '.', a '-' (the digit,
// point and minus bits of Masks, for half the bytes), with each body.
struct Decimal_masks {
    std::uint32_t digit;
    std::uint32_t point;
    std::uint32_t minus;
};

inline Decimal_masks scalar_decimal_masks(const char* p) {
    Decimal_masks m{0, 0, 0};
    for (unsigned k = 0; k < 32; ++k) {
        const char c = p[k];
        if (c >= '0' && c <= '9') m.digit |= 1u << k;
        if (c == '.') m.point |= 1u << k;
        if (c == '-') m.minus |= 1u << k;
    }
    return m;
}

__attribute__((target("sse2"))) inline Decimal_masks sse2_decimal_masks(const char* p) {
    Decimal_masks m{0, 0, 0};
    for (unsigned k = 0; k < 2; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
        const __m128i point = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'));
        const __m128i minus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('-'));
        const unsigned shift = 16 * k;
        m.digit |= static_cast<std::uint32_t>(_mm_movemask_epi8(digit)) << shift;
        m.point |= static_cast<std::uint32_t>(_mm_movemask_epi8(point)) << shift;
        m.minus |= static_cast<std::uint32_t>(_mm_movemask_epi8(minus)) << shift;
    }
    return m;
}

__attribute__((target("avx2"))) inline Decimal_masks avx2_decimal_masks(const char* p) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i offset = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
    const __m256i digit = _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(9)), offset);
    const __m256i point = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('.'));
    const __m256i minus = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('-'));
    return {static_cast<std::uint32_t>(_mm256_movemask_epi8(digit)),
            static_cast<std::uint32_t>(_mm256_movemask_epi8(point)),
            static_cast<std::uint32_t>(_mm256_movemask_epi8(minus))};
}

// The classes of 16 bytes at p, all readable, for the per-record column
// checks: bit k for byte k being a digit, the byte at k of `expected`, a
// minus. A scalar and an SSE2 body; the AVX2 choice takes the SSE2 one (16
// bytes fill no wider register).
struct Masks_16 {
    unsigned digit;
    unsigned expected;
    unsigned minus;
};

inline Masks_16 scalar_masks_16(const char* p, const char* expected) {
    Masks_16 m{0, 0, 0};
    for (unsigned k = 0; k < 16; ++k) {
        const char c = p[k];
        if (c >= '0' && c <= '9') m.digit |= 1u << k;
        if (c == expected[k]) m.expected |= 1u << k;
        if (c == '-') m.minus |= 1u << k;
    }
    return m;
}

__attribute__((target("sse2"))) inline Masks_16 sse2_masks_16(const char* p, const char* expected) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
    const __m128i wanted = _mm_loadu_si128(reinterpret_cast<const __m128i*>(expected));
    return {static_cast<unsigned>(_mm_movemask_epi8(digit)),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-'))))};
}

// Where the k-th set bit of `x` is (k from 0, below the bits set): the
// portable body, from the bytes' running counts and a table of bytes, and
// the body with the BMI2 bit instructions (whose caller is compiled for
// them, with a target attribute, and runs only where the processor has
// them: where runs_here(Body::avx2) and BMI2).
struct Select_table {
    std::uint8_t at[256][8];  // the k-th set bit of a byte, 8 past its bits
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
inline constexpr Select_table select_table{};

// Byte i of the result: the set bits of bytes 0 to i of `x`; the top byte
// is the count of all.
inline std::uint64_t byte_prefix_counts(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555);
    x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return x * 0x0101010101010101;
}

// `counts` is byte_prefix_counts(x).
inline unsigned scalar_select_bit(std::uint64_t x, std::uint64_t counts, unsigned k) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    // The bytes whose count up to them is at most k lie before the bit.
    const std::uint64_t below = (((k * ones) | highs) - counts) & highs;
    const unsigned place = static_cast<unsigned>(((below >> 7) * ones) >> 53) & ~7u;
    const unsigned rank = k - static_cast<unsigned>(((counts << 8) >> place) & 0xff);
    return place + select_table.at[(x >> place) & 0xff][rank];
}

__attribute__((target("bmi,bmi2"))) inline unsigned bmi2_select_bit(std::uint64_t x, unsigned k) {
    return static_cast<unsigned>(_tzcnt_u64(_pdep_u64(std::uint64_t{1} << k, x)));
}

// With the given body, which must run here.
Masks masks_with(Body body, const char* p);
Decimal_masks decimal_masks_with(Body body, const char* p);
// With the chosen body.
inline Masks masks(const char* p) { return masks_with(chosen_body(), p); }
inline Decimal_masks decimal_masks(const char* p) { return decimal_masks_with(chosen_body(), p); }
// The masks of the n bytes at p (at most 64); the bits past them are 0.
Masks masks(const char* p, unsigned n);

// The first newline byte of [p, p + n), or nullptr, with the chosen body.
const char* find_newline(const char* p, std::size_t n);

// The SSE2 body's first newline byte of [p, p + n), or nullptr, 16 bytes a
// step; inline, for the line reader's per-line call (lines of some 80 bytes
// gain nothing from the wider registers: the AVX2 choice takes it too).
inline const char* sse2_find_newline(const char* p, std::size_t n) {
    while (n >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
        if (found != 0) return p + __builtin_ctz(static_cast<unsigned>(found));
        p += 16;
        n -= 16;
    }
    return n == 0 ? nullptr : static_cast<const char*>(__builtin_memchr(p, '\n', n));
}

// Whether [p, p + 80) holds no newline byte, in one branch: the test for
// the common PDB record line of 80 bytes; as sse2_find_newline.
inline bool sse2_no_newline_in_80(const char* p) {
    const __m128i newline = _mm_set1_epi8('\n');
    const auto at = [&](std::size_t offset) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset));
        return _mm_cmpeq_epi8(bytes, newline);
    };
    const __m128i any = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(at(0), at(16)), _mm_or_si128(at(32), at(48))), at(64));
    return _mm_movemask_epi8(any) == 0;
}

}  // namespace byte_masks

#endif
