// Every body of the byte masks (and of the decimal masks) gives the scalar
// body's bits: on blocks
// holding each byte value at each position, on blocks of the bytes that
// border the classes, and on random blocks.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "readers/byte_masks.h"

namespace {

using byte_masks::Body;
using byte_masks::Masks;

// The decimal masks of a body are the digit, point and minus bits of the
// scalar masks, for the first 32 bytes.
bool same_decimal_masks(Body body, const char* block) {
    const Masks want = byte_masks::scalar_masks(block);
    const byte_masks::Decimal_masks got = byte_masks::decimal_masks_with(body, block);
    return got.digit == static_cast<std::uint32_t>(want.digit) &&
           got.point == static_cast<std::uint32_t>(want.point) &&
           got.minus == static_cast<std::uint32_t>(want.minus);
}

void expect_same(Body body, const char* block, const std::string& what) {
    const Masks want = byte_masks::scalar_masks(block);
    const Masks got = byte_masks::masks_with(body, block);
    SCOPED_TRACE(std::string(byte_masks::name(body)) + ", " + what);
    EXPECT_TRUE(same_decimal_masks(body, block));
    EXPECT_TRUE(same_decimal_masks(Body::scalar, block));
    EXPECT_EQ(got.newline, want.newline);
    EXPECT_EQ(got.space, want.space);
    EXPECT_EQ(got.blank, want.blank);
    EXPECT_EQ(got.special, want.special);
    EXPECT_EQ(got.underscore, want.underscore);
    EXPECT_EQ(got.digit, want.digit);
    EXPECT_EQ(got.point, want.point);
    EXPECT_EQ(got.minus, want.minus);
}

std::vector<Body> bodies_here() {
    std::vector<Body> bodies;
    for (Body body : {Body::sse2, Body::avx2}) {
        if (byte_masks::runs_here(body)) bodies.push_back(body);
    }
    return bodies;
}

}  // namespace

TEST(Byte_masks, scalar_body_marks_the_classes) {
    char block[64];
    std::memset(block, 'x', sizeof block);
    const std::string text = " \t\r\n'\"#_0-9.-";
    std::memcpy(block, text.data(), text.size());
    const Masks m = byte_masks::scalar_masks(block);
    EXPECT_EQ(m.space, 0x1u);
    EXPECT_EQ(m.blank, 0x7u);
    EXPECT_EQ(m.newline, 0x8u);
    EXPECT_EQ(m.special, 0x70u);
    EXPECT_EQ(m.underscore, 0x80u);
    EXPECT_EQ(m.digit, 0x500u);
    EXPECT_EQ(m.minus, 0x1200u);
    EXPECT_EQ(m.point, 0x800u);
}

TEST(Byte_masks, every_body_gives_the_scalar_bits) {
    // The bytes at the edges of the classes, and those whose low half-byte
    // matches a class byte (the AVX2 body looks sets up by half-byte).
    const std::string edges = std::string("\0\x01\x08\t\n\x0b\x0c\r\x0e\x19 !\"#$&'()*+,-./09:^_`", 30) +
                              "\x7f\x80\x89\x8a\x8d\xa0\xa2\xa3\xa7\xad\xae\xb0\xb9\xdf\xff";
    std::mt19937 random(26);
    for (Body body : bodies_here()) {
        char block[64];
        // Each byte value at each position, among letters.
        for (int value = 0; value < 256; ++value) {
            for (unsigned at = 0; at < 64; ++at) {
                std::memset(block, 'a', sizeof block);
                block[at] = static_cast<char>(value);
                const Masks want = byte_masks::scalar_masks(block);
                const Masks got = byte_masks::masks_with(body, block);
                if (std::memcmp(&want, &got, sizeof want) != 0 ||
                    !same_decimal_masks(body, block) || !same_decimal_masks(Body::scalar, block)) {
                    expect_same(body, block, "byte " + std::to_string(value) + " at " +
                                                 std::to_string(at));
                }
            }
        }
        for (int round = 0; round < 2000; ++round) {
            for (char& c : block) {
                c = round % 2 == 0 ? edges[random() % edges.size()]
                                   : static_cast<char>(random() % 256);
            }
            expect_same(body, block, "random block " + std::to_string(round));
        }
    }
}

TEST(Byte_masks, both_selects_find_each_set_bit) {
    const bool bmi2 = byte_masks::runs_here(Body::avx2) && __builtin_cpu_supports("bmi2");
    std::mt19937_64 random(64);
    for (int round = 0; round < 20000; ++round) {
        // Sparse, dense and edge words.
        std::uint64_t x = random();
        if (round % 3 == 1) x &= random() & random();
        if (round % 3 == 2) x |= random() | random();
        if (round < 64) x = std::uint64_t{1} << round;
        const std::uint64_t counts = byte_masks::byte_prefix_counts(x);
        ASSERT_EQ(counts >> 56, static_cast<std::uint64_t>(__builtin_popcountll(x)));
        unsigned k = 0;
        for (unsigned bit = 0; bit < 64; ++bit) {
            if (((x >> bit) & 1) == 0) continue;
            ASSERT_EQ(byte_masks::scalar_select_bit(x, counts, k), bit) << x << " k " << k;
            if (bmi2) {
                ASSERT_EQ(byte_masks::bmi2_select_bit(x, k), bit) << x << " k " << k;
            }
            ++k;
        }
    }
}

TEST(Byte_masks, newline_search_finds_the_first) {
    std::string text(300, 'a');
    for (std::size_t at : {0u, 15u, 16u, 63u, 64u, 100u, 299u}) {
        std::string t = text;
        t[at] = '\n';
        t[299] = '\n';
        EXPECT_EQ(byte_masks::find_newline(t.data(), t.size()), t.data() + at);
        EXPECT_EQ(byte_masks::sse2_find_newline(t.data(), t.size()), t.data() + at);
        EXPECT_EQ(byte_masks::sse2_no_newline_in_80(t.data()), at >= 80);
    }
    EXPECT_EQ(byte_masks::find_newline(text.data(), text.size()), nullptr);
    // The masks of a part of a block: nothing past it.
    EXPECT_EQ(byte_masks::masks("1\n2\n", 3).newline, 0x2u);
}
