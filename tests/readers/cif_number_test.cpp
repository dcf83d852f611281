#include "readers/cif_number.h"
#include "readers/mmcif_row_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The blank-free values of a line as the row-line reading sees them: the
// line's non-blank bytes and value starts from the byte masks.
struct Scanned_line {
    mmcif_row_line::Line_scan scan{};
    std::uint64_t starts[mmcif_row_line::max_line_words]{};
    std::size_t word_count;
    explicit Scanned_line(const std::string& line) : word_count((line.size() + 63) / 64) {
        for (std::size_t w = 0; w < word_count; ++w) {
            char block[64] = {};
            const std::size_t in_word = std::min<std::size_t>(64, line.size() - 64 * w);
            std::memcpy(block, line.data() + 64 * w, in_word);
            const std::uint64_t keep =
                in_word == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << in_word) - 1;
            scan.non_blank[w] = ~byte_masks::scalar_masks(block).blank & keep;
        }
        for (std::size_t w = 0; w < word_count; ++w) {
            const std::uint64_t before =
                (scan.non_blank[w] << 1) | (w > 0 ? scan.non_blank[w - 1] >> 63 : 0);
            starts[w] = scan.non_blank[w] & ~before;
        }
    }
};

// A row line read with the chosen body of the byte masks.
using Row =
    mmcif_row_line::Line_row<mmcif_row_line::Value_starts<false>, byte_masks::decimal_masks>;

// How many blank-separated values `text` holds.
std::uint16_t value_count(const std::string& text) {
    std::uint16_t count = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != ' ' && (k == 0 || text[k - 1] == ' ')) ++count;
    }
    return count;
}

// read_decimal, and a row line's decimal and is_decimal (the text at the
// start, inside and at the end of a line, as a row line's field), must
// agree with the general reading, which has no fast form, on whether the
// text reads and on every bit of the value.
void expect_same_decimal(const std::string& text) {
    double expected = -7.0;
    const bool expected_read = cif_number::read_decimal_text(text, expected);

    double value = -7.0;
    EXPECT_EQ(cif_number::read_decimal(text, value), expected_read) << text;
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;

    // A row line's field is a value without blanks.
    if (text.empty() || text.find(' ') != std::string::npos) return;
    for (const char* before : {"", "ATOM ", "ATOM 1 N N . MET A 1 "}) {
        for (const char* after : {"", " 1.00", " 1.00 20.00 ? 1 MET A N 1"}) {
            const std::string line = std::string(before) + text + after;
            const Scanned_line scanned(line);
            const mmcif_row_line::Value_starts<false> starts(scanned.starts, scanned.word_count);
            const std::uint16_t field_column[1] = {value_count(before)};
            const Row row{
                line.data(),        line.size(), line.size(), &scanned.scan,
                scanned.word_count, field_column, &starts};
            ASSERT_EQ(row.value(0), text) << '"' << line << '"';
            double line_value = -7.0;
            EXPECT_EQ(row.decimal(0, line_value), expected_read && !row.text(0).empty())
                << '"' << line << '"';
            if (!row.text(0).empty()) {
                EXPECT_EQ(std::memcmp(&line_value, &expected, sizeof value), 0) << line;
            }
            EXPECT_EQ(row.is_decimal(0), expected_read) << '"' << line << '"';
        }
    }
}

// Each byte value at each place of a word, among other bytes, is a digit
// or a point exactly when it is one: no carry crosses a byte.
TEST(Cif_number, WordClassesTellEachByte) {
    std::mt19937_64 random(8);
    for (unsigned c = 0; c < 256; ++c) {
        for (unsigned k = 0; k < 8; ++k) {
            for (int round = 0; round < 16; ++round) {
                std::uint64_t t = random();
                if (round % 2 == 1) t &= 0x7f7f7f7f7f7f7f7f;
                t = (t & ~(std::uint64_t{0xff} << (8 * k))) | (std::uint64_t{c} << (8 * k));
                const cif_number::Word_classes classes = cif_number::word_classes(t);
                for (unsigned byte = 0; byte < 8; ++byte) {
                    const unsigned b = static_cast<unsigned>(t >> (8 * byte)) & 0xff;
                    const std::uint64_t high = std::uint64_t{0x80} << (8 * byte);
                    ASSERT_EQ((classes.digits & high) != 0, b >= '0' && b <= '9') << t;
                    ASSERT_EQ((classes.points & high) != 0, b == '.') << t;
                }
                ASSERT_EQ((classes.digits | classes.points) & ~cif_number::byte_highs, 0u);
            }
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

// A row line's three fields told and read at once (are_decimals and
// decimals, from one window of the line's classes when they are
// consecutive columns) agree with each told and read alone, wherever the
// window starts and ends: across the line's 64-byte words, past the
// window, and for columns that are not consecutive.
TEST(Cif_number, ThreeFieldsToldAtOnceAsEachAlone) {
    const std::vector<std::string> texts = {
        "16.074", "-16.074", "1", "-", ".", "-.", "1.2.3", "12345678", "-12345678", "123456789",
        "1234.5678", "?", "1e5", "a1", "00000001", "99999999999999999999999999999999.5",
    };
    std::mt19937 random(31);
    const std::string alphabet = "0123456789.-e?";
    const auto random_text = [&] {
        std::string text;
        const int size = 1 + static_cast<int>(random() % 11);
        for (int k = 0; k < size; ++k) {
            const unsigned pick = random() % 30;
            text += pick < 24 ? alphabet[pick % 10] : alphabet[10 + pick % 4];
        }
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string value[3];
        for (std::string& v : value) {
            v = i % 4 == 0 ? texts[random() % texts.size()] : random_text();
        }
        std::string line;
        const int leading = static_cast<int>(random() % 12);
        for (int k = 0; k < leading; ++k) line += std::string(1 + random() % 9, 'A') + " ";
        const std::uint16_t first = value_count(line);
        for (int k = 0; k < 3; ++k) line += value[k] + std::string(1 + random() % 3, ' ');
        line += "1 A";
        if (line.size() > 64 * mmcif_row_line::max_line_words) continue;
        const Scanned_line scanned(line);
        const mmcif_row_line::Value_starts<false> starts(scanned.starts, scanned.word_count);
        const bool apart = i % 8 == 1;  // the third field taken from the value after
        const std::uint16_t field_column[3] = {first, static_cast<std::uint16_t>(first + 1),
                                               static_cast<std::uint16_t>(first + 2 + apart)};
        const Row row{
            line.data(),        line.size(), line.size(), &scanned.scan,
            scanned.word_count, field_column, &starts};
        const bool each = row.is_decimal(0) && row.is_decimal(1) && row.is_decimal(2);
        ASSERT_EQ(row.are_decimals(0, 1, 2), each) << '"' << line << '"';
        // The values read at once are those read alone, bit for bit; a
        // value that does not read is left as it was.
        double alone[3] = {-7.0, -7.0, -7.0};
        double at_once[3] = {-7.0, -7.0, -7.0};
        for (std::size_t f = 0; f < 3; ++f) row.decimal(f, alone[f]);
        ASSERT_EQ(row.decimals(0, 1, 2, at_once), each) << '"' << line << '"';
        ASSERT_EQ(std::memcmp(alone, at_once, sizeof alone), 0) << '"' << line << '"';
        double ignored;
        ASSERT_EQ(each, cif_number::read_decimal_text(value[0], ignored) &&
                            cif_number::read_decimal_text(value[1], ignored) &&
                            (apart ? row.is_decimal(2)
                                   : cif_number::read_decimal_text(value[2], ignored)))
            << '"' << line << '"';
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
