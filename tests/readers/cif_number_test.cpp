#include "readers/cif_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// read_decimal, read_decimal_in_line and is_decimal_in_line (the text at
// the start, inside and at the end of a line) must agree with the general reading, which has no
// fast form, on whether the text reads and on every bit of the value.
void expect_same_decimal(const std::string& text) {
    double expected = -7.0;
    const bool expected_read = cif_number::read_decimal_text(text, expected);

    double value = -7.0;
    EXPECT_EQ(cif_number::read_decimal(text, value), expected_read) << text;
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;

    for (const char* before : {"", "ATOM ", "ATOM 1 N N . MET A 1 "}) {
        for (const char* after : {"", " 1.00", " 1.00 20.00 ? 1 MET A N 1"}) {
            const std::string line = std::string(before) + text + after;
            const std::string_view in_line(line.data() + std::strlen(before), text.size());
            double line_value = -7.0;
            EXPECT_EQ(cif_number::read_decimal_in_line(line.data(), line.data() + line.size(),
                                                       in_line, line_value),
                      expected_read)
                << '"' << line << '"';
            EXPECT_EQ(std::memcmp(&line_value, &expected, sizeof value), 0) << line;
            EXPECT_EQ(cif_number::is_decimal_in_line(line.data(), line.data() + line.size(),
                                                     in_line),
                      expected_read)
                << '"' << line << '"';
        }
    }
}

TEST(Cif_number, DecimalsReadAsTheGeneralReadingDoes) {
    const char* const texts[] = {
        "0",          "-0",        "1",          "-1",
        ".5",         "-.5",       "5.",         "-5.",
        ".",          "-",         "-.",         "+",
        "+1.5",       "+-1.5",     "-+1.5",      "16.074",
        "-16.074",    "12345678",  "-12345678",  "1234.5678",
        "-1234.5678", "123456789", "1.23456789", "00000001",
        "0.000001",   "99999999",  "9999.9999",  "1.2.3",
        "1..2",       "1e5",       "-1.5E-3",    "12.5(3)",
        "12.5(",      "12.5()",    "12.5(3",     "nan",
        "inf",        "-inf",      "1a",         "a1",
        "1 2",        "1/2",       "1:2",        "9.99999999999999999",
        "1e400",      "0x10",      "",
    };
    for (const char* text : texts) expect_same_decimal(text);
}

TEST(Cif_number, RandomShortDecimalsReadAsTheGeneralReadingDoes) {
    std::mt19937 random(26);
    const std::string alphabet = "0123456789.-";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int size = 1 + static_cast<int>(random() % 10);
        for (int k = 0; k < size; ++k) {
            // Mostly digits, some points and signs anywhere.
            const unsigned pick = random() % 24;
            text += pick < 20 ? alphabet[pick % 10] : alphabet[10 + pick % 2];
        }
        expect_same_decimal(text);
    }
}

TEST(Cif_number, IntegersReadAsTheGeneralReadingDoes) {
    const char* const texts[] = {
        "0",           "-0",         "7",           "-7",          "+7",         "+-7",
        "-+7",         "007",        "123456789",   "-123456789",  "1234567890", "2147483647",
        "-2147483648", "2147483648", "-2147483649", "99999999999", "",           "-",
        "+",           "1.0",        "1e3",         "12a",         " 1",         "1 ",
    };
    for (const std::string text : texts) {
        int expected = -7;
        const bool expected_read = cif_number::read_integer_text(text, expected);
        int value = -7;
        EXPECT_EQ(cif_number::read_integer(text, value), expected_read) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

}  // namespace
