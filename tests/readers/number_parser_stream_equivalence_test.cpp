// The column readers must give exactly what stream extraction gives: the
// same success, the same value (bit for bit, signed zero included) and, on
// success, the same stopping point. Checked on tricky texts and on many
// generated ones of the shapes PDB columns hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "readers/number_parser.h"

namespace {

template <typename T>
struct Stream_result {
    bool ok;
    T value;
    std::size_t consumed;  // meaningful when ok
};

template <typename T>
Stream_result<T> by_stream(const std::string& text) {
    std::istringstream in(text);
    T value{};
    in >> value;
    Stream_result<T> result{!in.fail(), value, 0};
    if (result.ok) {
        result.consumed = in.eof() ? text.size() : static_cast<std::size_t>(in.tellg());
    }
    return result;
}

std::uint64_t bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

void expect_double_like_stream(const std::string& text) {
    const Stream_result<double> expected = by_stream<double>(text);
    double value = 0.0;
    const char* pos = text.data();
    const bool ok = extract_double(pos, text.data() + text.size(), value);
    ASSERT_EQ(ok, expected.ok) << '"' << text << '"';
    EXPECT_EQ(bits(value), bits(expected.value)) << '"' << text << "\" gave " << value;
    if (ok) {
        EXPECT_EQ(static_cast<std::size_t>(pos - text.data()), expected.consumed) << text;
    }
}

void expect_int_like_stream(const std::string& text) {
    const Stream_result<int> expected = by_stream<int>(text);
    int value = 0;
    const char* pos = text.data();
    const bool ok = extract_int(pos, text.data() + text.size(), value);
    ASSERT_EQ(ok, expected.ok) << '"' << text << '"';
    EXPECT_EQ(value, expected.value) << '"' << text << '"';
    if (ok) {
        EXPECT_EQ(static_cast<std::size_t>(pos - text.data()), expected.consumed) << text;
    }
}

const std::vector<std::string> tricky = {
    "  12.345",  "-12.345", "+0.5",     "-0.000",    "0",         "5.",       ".5",
    "1.2.3",     "12.345-67.890",       "1e5",       "1E-3",      "1.5e",     "1e+",
    "-",         "+",       ".",        "-.",        "abc",       "0x1A",     "nan",
    "inf",       "0000.123",            "00000000000000000001",  "999999999999999999",
    "1234567890123456789",  "12345678901234567890123",            "9007199254740992",
    "9007199254740993",     "900719925474099.3",     "0.000000000000000001",
    "123456789012345678",   "12345678.9012345678",   "1e400",     "-1e400",
    "2147483647",           "2147483648", "-2147483648",          "-2147483649",
    "   \t 42x", "  7   ",  "-  3",     "1-2",       "99999.999", "-999.9999",
};

}  // namespace

TEST(NumberParserStreamEquivalence, TrickyTexts) {
    for (const std::string& text : tricky) {
        expect_double_like_stream(text);
        expect_int_like_stream(text);
    }
}

TEST(NumberParserStreamEquivalence, GeneratedColumnTexts) {
    std::mt19937_64 random(12345);
    const std::string signs[] = {"", "", "-", "+"};
    for (int round = 0; round < 200000; ++round) {
        std::string text(random() % 4, ' ');
        text += signs[random() % 4];
        const int integer_digits = static_cast<int>(random() % 12);
        for (int i = 0; i < integer_digits; ++i) text += static_cast<char>('0' + random() % 10);
        if (random() % 4 != 0) {
            text += '.';
            const int fraction_digits = static_cast<int>(random() % 12);
            for (int i = 0; i < fraction_digits; ++i)
                text += static_cast<char>('0' + random() % 10);
        }
        const char followers[] = {' ', '-', '.', 'e', 'x', '\r'};
        if (random() % 3 == 0) text += followers[random() % sizeof followers];
        expect_double_like_stream(text);
        expect_int_like_stream(text);
        if (HasFailure()) return;
    }
}
