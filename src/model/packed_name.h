#ifndef RINGCONF_MODEL_PACKED_NAME_H
#define RINGCONF_MODEL_PACKED_NAME_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Names of up to eight bytes compared as one word, and a filter of a set of
// such words: what the name table and the readers' record filters match
// the name of every record against.

// A name of at most eight bytes as one word: its bytes from the lowest up,
// 0 above them.
inline std::uint64_t pack_name(std::string_view name) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        key |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
    }
    return key;
}

// pack_name of the `size` bytes at `bytes` (at most eight), read as two
// overlapping words, or for fewer than four bytes as the first, middle and
// last byte, without a loop; no byte outside them is read.
inline std::uint64_t pack_few(const char* bytes, std::size_t size) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (size >= 4) {
        std::uint32_t low;
        std::uint32_t high;
        std::memcpy(&low, bytes, 4);
        std::memcpy(&high, bytes + size - 4, 4);
        return std::uint64_t{low} | std::uint64_t{high} << (8 * (size - 4));
    }
    if (size == 0) return 0;
    const auto byte = [bytes](std::size_t k) {
        return std::uint64_t{static_cast<unsigned char>(bytes[k])} << (8 * k);
    };
    return byte(0) | byte(size >> 1) | byte(size - 1);
#else
    return pack_name(std::string_view(bytes, size));
#endif
}

// Writes a packed name's eight bytes (its bytes, then zeros) to `out`.
inline void store_packed(char* out, std::uint64_t packed) {
#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
    packed = __builtin_bswap64(packed);
#endif
    std::memcpy(out, &packed, sizeof packed);
}

// A bit per hash of the packed names of a set: most names outside the set
// meet a clear bit, and are told apart with one test.
class Packed_name_filter {
public:
    void clear() { bits[0] = bits[1] = bits[2] = bits[3] = 0; }
    void add(std::uint64_t key) {
        const unsigned h = hash(key);
        bits[h >> 6] |= std::uint64_t{1} << (h & 63);
    }
    // False when the key is surely not in the set.
    bool may_hold(std::uint64_t key) const {
        const unsigned h = hash(key);
        return (bits[h >> 6] >> (h & 63)) & 1;
    }

private:
    static unsigned hash(std::uint64_t key) {
        return static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 56);
    }
    std::uint64_t bits[4] = {0, 0, 0, 0};
};

#endif
