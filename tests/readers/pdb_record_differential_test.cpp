// read_pdb_record must give every field it keeps and every problem exactly
// as a reader does that reads each number with its own std::istringstream,
// and check_pdb_record the same problem: on the real records of
// examples/pdb and on many damaged copies of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "example_records.h"
#include "readers/pdb_record.h"
#include "reference_record_reader.h"
#include "support/child_process.h"

namespace {

class Disagreements {
public:
    void check(const std::string& line) {
        Atom atom;
        const Record_problem problem = read_pdb_record(line, atom);
        std::string diff = reference::differences(reference::read_record(line), problem, atom);
        // The check without conversion gives the same verdict.
        const Record_problem checked = check_pdb_record(line);
        if (checked != problem) diff += " check_pdb_record: " + std::to_string(static_cast<int>(checked));
        if (diff.empty()) return;
        ++count;
        if (shown.size() < 4000) shown += "[" + line + "] " + diff + "\n";
    }
    int count = 0;
    std::string shown;
};

// Every line of the real files, the other record types included: the reader
// takes the columns of whatever line it is given.
TEST(PdbRecordDifferentialTest, RealLines) {
    const auto lines = example_support::example_pdb_lines(testing_support::source_dir(), false);
    ASSERT_GT(lines.size(), 100u);
    Disagreements d;
    for (const std::string& line : lines) d.check(line);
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
    {7, 11}, {13, 16}, {17, 17}, {18, 20}, {22, 22}, {23, 26}, {27, 27},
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
            case 2:  // overwrite one character after the record name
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
                const auto& field = fields[rng() % (sizeof fields / sizeof fields[0])];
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
    return line;
}

TEST(PdbRecordDifferentialTest, DamagedRecords) {
    const auto records = example_support::example_pdb_lines(testing_support::source_dir(), true);
    ASSERT_GT(records.size(), 100u);
    std::mt19937_64 rng(1222);
    Disagreements d;
    for (int i = 0; i < 200000; ++i) d.check(mutated(records[rng() % records.size()], rng));
    EXPECT_EQ(d.count, 0) << d.shown;
}

}  // namespace
