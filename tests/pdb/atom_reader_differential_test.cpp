// Atom::read_entry must fill every field and write every message exactly as
// a reader does that reads each number with its own std::istringstream:
// on the real records of examples/pdb and on many damaged copies of them.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "atom_compare.h"
#include "example_records.h"
#include "pdb/atom.h"
#include "reference_atom_reader.h"
#include "stdout_capture.h"
#include "support/child_process.h"

namespace {

using testing_support::Stdout_capture;

struct Outcome {
    Atom atom;
    std::string output;
};

Outcome read_with_parser(const std::string& line, std::uint64_t line_number) {
    Outcome o;
    o.atom.set_line_number(line_number);
    Stdout_capture capture;
    o.atom.read_entry(line);
    o.output = capture.text();
    return o;
}

Outcome read_with_streams(const std::string& line, std::uint64_t line_number) {
    Outcome o;
    o.atom.set_line_number(line_number);
    Stdout_capture capture;
    reference::read_entry(o.atom, line);
    o.output = capture.text();
    return o;
}

// Empty when both readers agree on the line; else what differs.
std::string disagreement(const std::string& line, std::uint64_t line_number) {
    const Outcome expected = read_with_streams(line, line_number);
    const Outcome actual = read_with_parser(line, line_number);
    std::string diff = testing_support::atom_differences(expected.atom, actual.atom);
    if (expected.output != actual.output) {
        diff += "output: expected \"" + expected.output + "\", got \"" + actual.output + "\"";
    }
    return diff;
}

class Disagreements {
public:
    void check(const std::string& line, std::uint64_t line_number) {
        const std::string diff = disagreement(line, line_number);
        if (diff.empty()) return;
        ++count;
        if (shown.size() < 4000) shown += "[" + line + "] " + diff + "\n";
    }
    int count = 0;
    std::string shown;
};

TEST(AtomReaderDifferentialTest, RealLines) {
    const auto lines = testing_support::example_pdb_lines(testing_support::source_dir(), false);
    ASSERT_GT(lines.size(), 100u);
    Disagreements d;
    for (std::size_t i = 0; i < lines.size(); ++i) d.check(lines[i], i + 1);
    EXPECT_EQ(d.count, 0) << d.shown;
}

// Texts that a damaged numeric field may hold.
const char* const field_texts[] = {
    "", " ", "-", ".", "+", "1e", "1e+", "nan", "inf", "0x1", "1.2.3", "-0", "-0.000",
    "1e999", "-1e999", "9e9999", "1e-999", "99999", "-99999", "12a", "  7  ", "\t3\t",
    "2147483648", "-2147483649", "1.7976931348623159e308", "123456789012345678901",
    "0.000000000000000000000001", "12.345-67.890", "1-2", "\r",
};

// Column spans (1-based, inclusive) of the fields of a record.
const std::pair<std::size_t, std::size_t> fields[] = {
    {1, 6}, {7, 11}, {13, 16}, {17, 17}, {18, 20}, {22, 22}, {23, 26}, {27, 27},
    {31, 38}, {39, 46}, {47, 54}, {31, 54}, {55, 60}, {61, 66}, {77, 78}, {79, 80},
};

std::string mutated(const std::string& original, std::mt19937_64& rng) {
    static const char alphabet[] = " -+.eE0123456789xnaAMOTH\t\r?";
    std::string line = original;
    const unsigned steps = 1 + rng() % 4;
    for (unsigned s = 0; s < steps; ++s) {
        switch (rng() % 7) {
            case 0:  // cut the line
                line.resize(std::min<std::size_t>(line.size(), 45 + rng() % 40));
                break;
            case 1:  // lengthen it
                line.resize(line.size() + rng() % 6, (rng() % 2) ? ' ' : 'X');
                break;
            case 2:  // overwrite one character (the record name only rarely)
                if (line.size() > 6) {
                    line[6 + rng() % (line.size() - 6)] = alphabet[rng() % (sizeof alphabet - 1)];
                }
                break;
            case 3:  // insert or remove a character, shifting the columns after it
                if (line.size() > 7) {
                    const std::size_t at = 7 + rng() % (line.size() - 7);
                    if (rng() % 2) {
                        line.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
                    } else {
                        line.erase(at, 1);
                    }
                }
                break;
            case 4:
            case 5: {  // put another text into one field
                const auto& field = fields[1 + rng() % (sizeof fields / sizeof fields[0] - 1)];
                if (line.size() < field.second) line.resize(field.second, ' ');
                const std::size_t width = field.second - field.first + 1;
                std::string text = field_texts[rng() % (sizeof field_texts / sizeof field_texts[0])];
                text.resize(std::min(width, text.size()));
                text = (rng() % 2) ? std::string(width - text.size(), ' ') + text
                                   : text + std::string(width - text.size(), ' ');
                line.replace(field.first - 1, width, text);
                break;
            }
            default:  // a carriage return at the end, as a CRLF file leaves it
                line += '\r';
                break;
        }
    }
    if (rng() % 50 == 0) line.replace(0, std::min<std::size_t>(6, line.size()), (rng() % 2) ? "ATOM " : "HETATm");
    return line;
}

TEST(AtomReaderDifferentialTest, DamagedRecords) {
    const auto records = testing_support::example_pdb_lines(testing_support::source_dir(), true);
    ASSERT_GT(records.size(), 100u);
    std::mt19937_64 rng(1222);
    Disagreements d;
    for (int i = 0; i < 200000; ++i) {
        const std::string line = mutated(records[rng() % records.size()], rng);
        d.check(line, static_cast<std::uint64_t>(i) + 1);
    }
    EXPECT_EQ(d.count, 0) << d.shown;
}

}  // namespace
