// extract_int and extract_double must read exactly what `stream >> value`
// reads from a std::istringstream holding the same characters: the same
// success, the same value bit for bit, and the same stopping place, also for
// several numbers read one after the other from one span.

#include "readers/number_parser.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A value that no read produces, so that "left untouched" shows.
template <typename T>
T sentinel();
template <>
int sentinel<int>() {
    return -7777;
}
template <>
double sentinel<double>() {
    return -7777.25;
}

template <typename T>
struct Read {
    bool ok;
    T value;
    std::size_t stop;  // characters consumed from the start of the text
};

std::uint64_t bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}
std::uint64_t bits(int i) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(i)); }

// Up to `count` reads from one stream; stops after the first failure.
template <typename T>
std::vector<Read<T>> stream_reads(const std::string& text, int count) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::vector<Read<T>> reads;
    for (int i = 0; i < count; ++i) {
        T value = sentinel<T>();
        const bool ok = static_cast<bool>(in >> value);
        const auto stop = in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
        reads.push_back({ok, value, static_cast<std::size_t>(stop)});
        if (!ok) break;
    }
    return reads;
}

bool parser_read(const char*& pos, const char* end, int& value) {
    return extract_int(pos, end, value);
}
bool parser_read(const char*& pos, const char* end, double& value) {
    return extract_double(pos, end, value);
}

template <typename T>
std::vector<Read<T>> parser_reads(const std::string& text, int count) {
    const char* pos = text.data();
    const char* const end = text.data() + text.size();
    std::vector<Read<T>> reads;
    for (int i = 0; i < count; ++i) {
        T value = sentinel<T>();
        const bool ok = parser_read(pos, end, value);
        reads.push_back({ok, value, static_cast<std::size_t>(pos - text.data())});
        if (!ok) break;
    }
    return reads;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

template <typename T>
std::string describe(const std::vector<Read<T>>& reads) {
    std::ostringstream out;
    out.precision(17);
    for (const auto& r : reads) {
        out << " {" << (r.ok ? "ok " : "fail ") << r.value << " @" << r.stop << "}";
    }
    return out.str();
}

// Compares both readers on one text; on a difference, adds a line to `diffs`.
template <typename T>
void compare(const std::string& text, int count, std::vector<std::string>& diffs) {
    const auto expected = stream_reads<T>(text, count);
    const auto actual = parser_reads<T>(text, count);
    bool same = expected.size() == actual.size();
    for (std::size_t i = 0; same && i < expected.size(); ++i) {
        same = expected[i].ok == actual[i].ok && bits(expected[i].value) == bits(actual[i].value) &&
               expected[i].stop == actual[i].stop;
    }
    if (!same) {
        diffs.push_back(quoted(text) + ": stream" + describe(expected) + ", parser" +
                        describe(actual));
    }
}

std::string first_diffs(const std::vector<std::string>& diffs) {
    std::string out;
    for (std::size_t i = 0; i < diffs.size() && i < 20; ++i) out += diffs[i] + "\n";
    return out;
}

// Hand-picked fields: signs, partial numbers, words that are no numbers,
// limits, and numbers that touch or repeat.
const std::vector<std::string> fixed_fields = {
    "", " ", "   \t ", "\r", "\n\v\f", "5", "+5", "-5", "  -12", "007", "-0", "+0", "0",
    ".5", "-.5", "5.", "5.e3", "1e5", "1E5", "1e+5", "1e-5", "1e", "1e+", "1e-", "1ex", "1e+x",
    "1e5e", "1e5.3", ".", "-", "+", "+-5", "-+5", "--5", ".e5", "-.e5", "0e5", "00.000",
    "nan", "NaN", "-nan", "inf", "-inf", "infinity", "0x1", "0X1f", "x1", "1.2.3", "1..2",
    "12.345-67.890", "12.345-67.890-1.5", "1-2-3", "1+2+3", "1e5-1e5", "1 2 3", " 1\t2\n3 ",
    "12a", "a12", " 1.00", "25.00", "  9.764  24.084   2.234", "-123.456-789.012", "9999.999",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999",
    "9223372036854775807", "9223372036854775808", "-9223372036854775808",
    "-9223372036854775809", "18446744073709551616", "123456789012345678901234567890",
    "0000000000000000000000000000012", "-00000000000000000000000000000",
    "1e308", "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
    "1e309", "-1e309", "1e99999", "-1e99999", "1e400", "9e999",
    "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9406564584124654e-324",
    "2.4703282292062328e-324", "2.4703282292062327e-324", "1e-320", "1e-400", "-1e-400",
    "1e-99999", "0e99999", "0.0000000000000000000000000001",
    "9007199254740992", "9007199254740993", "9007199254740993.0000000001",
    "123456789012345", "1234567890123456", "12345678901234567", "0.123456789012345",
    "0.1234567890123456789", "3.14159265358979323846264338327950288",
    "0.1", "0.2", "0.3", "1.1", "2.675", "1.0000000000000002", "0.30000000000000004",
    "1.000000000000000000000000000000000000000000000000000000001",
    "0.000000000000000000001", "0.0000000000000000000001", "0.00000000000000000000001",
    "1234567.1234567", "100000000000000000000000", "1e22", "1e23", "8.5e-3",
    std::string("1\0" "2", 3), "\xb5" "1", "1\xa0" "2",
};

TEST(NumberParserTest, FixedFieldsReadAsTheStreamReadsThem) {
    std::vector<std::string> diffs;
    for (const auto& field : fixed_fields) {
        compare<double>(field, 4, diffs);
        compare<int>(field, 4, diffs);
    }
    EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:\n" << first_diffs(diffs);
}

// A few stream results stated outright, so that a broken standard library
// cannot make both readers agree on something wrong.
TEST(NumberParserTest, KnownResults) {
    struct Case {
        const char* text;
        bool ok;
        double value;
        std::size_t stop;
    };
    const double big = std::numeric_limits<double>::max();
    const Case cases[] = {
        {"  12.345-67.890", true, 12.345, 8},
        {"1.2.3", true, 1.2, 3},
        {"1e", false, 0.0, 2},
        {"1e+", false, 0.0, 3},
        {".", false, 0.0, 1},
        {"-", false, 0.0, 1},
        {"nan", false, 0.0, 0},
        {"0x1", true, 0.0, 1},
        {"5.", true, 5.0, 2},
        {".5", true, 0.5, 2},
        {"+5", true, 5.0, 2},
        {"1e999", false, big, 5},
        {"-1e999", false, -big, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const char* pos = c.text;
        double value = sentinel<double>();
        EXPECT_EQ(extract_double(pos, c.text + std::strlen(c.text), value), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(static_cast<std::size_t>(pos - c.text), c.stop);
    }

    const char* blank = "   ";
    const char* pos = blank;
    double untouched = sentinel<double>();
    EXPECT_FALSE(extract_double(pos, blank + 3, untouched));
    EXPECT_EQ(untouched, sentinel<double>());

    const char* negative_zero = "-0.000";
    pos = negative_zero;
    double zero = 1.0;
    EXPECT_TRUE(extract_double(pos, negative_zero + 6, zero));
    EXPECT_TRUE(std::signbit(zero));

    int i = sentinel<int>();
    const char* huge = "99999999999";
    pos = huge;
    EXPECT_FALSE(extract_int(pos, huge + 11, i));
    EXPECT_EQ(i, INT_MAX);
    const char* hex = "0x1";
    pos = hex;
    EXPECT_TRUE(extract_int(pos, hex + 3, i));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(pos, hex + 1);
}

// The end of the span is a hard limit: a number that continues past it in
// memory is cut there, as a stream over the field alone would cut it.
TEST(NumberParserTest, StopsAtTheEndOfTheSpan) {
    const std::string line = "  12.34567";
    for (std::size_t n = 0; n <= line.size(); ++n) {
        SCOPED_TRACE(n);
        const std::string field = line.substr(0, n);
        const auto expected = stream_reads<double>(field, 1);
        const char* pos = line.data();
        double value = sentinel<double>();
        const bool ok = extract_double(pos, line.data() + n, value);
        EXPECT_EQ(ok, expected[0].ok);
        EXPECT_EQ(bits(value), bits(expected[0].value));
        EXPECT_EQ(static_cast<std::size_t>(pos - line.data()), expected[0].stop);
    }
}

// Short strings over the characters that matter to number reading.
std::string random_text(std::mt19937_64& rng) {
    static const char alphabet[] = " \t+-.eE0123456789xna";
    const std::size_t length = rng() % 13;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[rng() % (sizeof alphabet - 1)];
    return text;
}

std::string digits(std::mt19937_64& rng, std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('0' + rng() % 10);
    return text;
}

// A number of one of many shapes: signs, leading zeros, long or short
// integer and fraction parts, exponents near the limits of a double, and
// the printed forms of arbitrary doubles (hard rounding cases among them).
std::string random_number(std::mt19937_64& rng) {
    std::string text;
    switch (rng() % 4) {
        case 0: {  // shaped by hand
            const unsigned sign = rng() % 3;
            if (sign == 1) text += '-';
            if (sign == 2) text += '+';
            if (rng() % 4 == 0) text += std::string(rng() % 25, '0');
            const std::size_t lengths[] = {0, 1, 2, 3, 4, 8, 15, 16, 17, 19, 20, 25, 40};
            text += digits(rng, lengths[rng() % 13]);
            if (rng() % 3 != 0) {
                text += '.';
                if (rng() % 4 == 0) text += std::string(rng() % 25, '0');
                text += digits(rng, lengths[rng() % 13]);
            }
            if (rng() % 3 == 0) {
                text += (rng() % 2) ? 'e' : 'E';
                const unsigned exponent_sign = rng() % 3;
                if (exponent_sign == 1) text += '-';
                if (exponent_sign == 2) text += '+';
                const int exponents[] = {0, 1, 5, 22, 23, 290, 300, 305, 308, 309, 310,
                                         320, 323, 324, 325, 330, 400, 99999};
                text += std::to_string(exponents[rng() % 18] + static_cast<int>(rng() % 3));
            }
            break;
        }
        case 1: {  // an arbitrary double, printed at one of several precisions
            double d;
            do {
                const std::uint64_t b = rng();
                std::memcpy(&d, &b, sizeof d);
            } while (!std::isfinite(d));
            const int precisions[] = {1, 6, 15, 16, 17, 18, 25, 40};
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, (rng() % 2) ? "%.*e" : "%.*g",
                          precisions[rng() % 8], d);
            text = buffer;
            break;
        }
        case 2: {  // a coordinate-like fixed-point value
            char buffer[64];
            const double d = (static_cast<double>(rng() % 20000000) - 10000000.0) / 1000.0;
            std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(rng() % 5), d);
            text = buffer;
            break;
        }
        default: {  // an integer near the limits of int and long
            const long long anchors[] = {0, 9, 10, 99999, 2147483647LL, -2147483648LL,
                                         9223372036854775807LL, -9223372036854775807LL - 1};
            const long long base = anchors[rng() % 8];
            const long long offset = static_cast<long long>(rng() % 5) - 2;
            if ((offset > 0 && base > LLONG_MAX - offset) || (offset < 0 && base < LLONG_MIN - offset)) {
                text = std::to_string(base) + "0";
            } else {
                text = std::to_string(base + offset);
            }
            break;
        }
    }
    return text;
}

// Joins up to three texts with or without separating whitespace, as the
// coordinates stand in a record.
std::string joined(std::mt19937_64& rng, std::string (*make)(std::mt19937_64&)) {
    static const char* const separators[] = {"", " ", "  ", "\t", "\r"};
    std::string text;
    const std::size_t parts = 1 + rng() % 3;
    for (std::size_t i = 0; i < parts; ++i) {
        text += separators[rng() % 5];
        text += make(rng);
    }
    if (rng() % 4 == 0) text += separators[rng() % 5];
    return text;
}

TEST(NumberParserTest, RandomTextReadsAsTheStreamReadsIt) {
    std::mt19937_64 rng(20261222);
    std::vector<std::string> diffs;
    for (int i = 0; i < 300000; ++i) {
        const std::string text = random_text(rng);
        compare<double>(text, 3, diffs);
        compare<int>(text, 3, diffs);
    }
    EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:\n" << first_diffs(diffs);
}

TEST(NumberParserTest, RandomNumbersReadAsTheStreamReadsThem) {
    std::mt19937_64 rng(4102026);
    std::vector<std::string> diffs;
    for (int i = 0; i < 200000; ++i) {
        const std::string text = joined(rng, random_number);
        compare<double>(text, 3, diffs);
        compare<int>(text, 3, diffs);
    }
    EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:\n" << first_diffs(diffs);
}

}  // namespace
