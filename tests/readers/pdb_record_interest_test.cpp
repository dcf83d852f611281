// Pdb_record_interest must let through every record whose trimmed name is
// one of its names, however the field pads it, and Structure_reader must
// then hand out exactly those records and the ones with problems.

#include "readers/pdb_record_interest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "example_records.h"
#include "readers/pdb_record.h"
#include "readers/structure_reader.h"
#include "model/text.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

// A record line with the given atom and residue name fields.
std::string record(const std::string& atom_name, const std::string& residue_name, int serial = 1) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "HETATM%5d %4.4s %3.3s A   1       1.000   2.000   3.000  1.00  0.00           C  ",
                  serial, atom_name.c_str(), residue_name.c_str());
    return text;
}

Ring_names ring(const std::vector<std::string_view>& names) {
    Ring_names r;
    r.add_variant(names);
    return r;
}

TEST(PdbRecordInterest, AtomNamesMatchTrimmedInEveryPadding) {
    const Ring_names names = ring({"C1", "CA", "O5", "N123", "XLONG"});
    Pdb_record_interest interest;
    interest.set(atom_name_filter(&names, 4));
    const struct {
        const char* field;
        bool matches;
    } cases[] = {
        {"C1  ", true},   {" C1 ", true},   {"  C1", true},   {"\tC1 ", true},  {"C1\r ", true},
        {" C1\v", true},  {"\fC1\n", true}, {"N123", true},   {" CA ", true},   {"CA\t\t", true},
        {" C 1", false},  {"C1X ", false},  {" C2 ", false},  {"    ", false},  {"\t\t\t\t", false},
        {" O5 ", true},
        {"XLON", false},  // a name longer than the field never matches
        {"c1  ", false},  {"C\x01" "1 ", false},
    };
    for (const auto& c : cases) {
        std::string field(c.field, 4);
        EXPECT_EQ(interest.may_match(record(field, "BEN")), c.matches) << '"' << field << '"';
    }
    // Only the first ring_size positions count.
    interest.set(atom_name_filter(&names, 3));
    EXPECT_TRUE(interest.may_match(record(" O5 ", "BEN")));
    EXPECT_FALSE(interest.may_match(record("N123", "BEN")));
}

TEST(PdbRecordInterest, ResidueNamesAreColumnsEighteenToTwenty) {
    Name_table table;
    table.add_variant("BEN", {"C1"});
    table.add_variant("Z", {"C1"});
    table.add_variant("LONG", {"C1"});
    Pdb_record_interest interest;
    interest.set(residue_name_filter(table));
    std::string line = record(" C1 ", "BEN");
    EXPECT_TRUE(interest.may_match(line));
    line[20] = 'X';  // column 21 is not part of the name
    EXPECT_TRUE(interest.may_match(line));
    EXPECT_TRUE(interest.may_match(record(" C1 ", "  Z")));
    EXPECT_TRUE(interest.may_match(record(" C1 ", "Z\t ")));
    EXPECT_FALSE(interest.may_match(record(" C1 ", "BE ")));
    EXPECT_FALSE(interest.may_match(record(" C1 ", "LON")));
    EXPECT_FALSE(interest.may_match(record(" Z  ", "ALA")));
}

TEST(PdbRecordInterest, NothingMatchesWithoutNamesOrColumns) {
    Pdb_record_interest interest;
    EXPECT_FALSE(interest.may_match(record(" C1 ", "BEN")));
    interest.set(atom_name_filter(nullptr, 6));
    EXPECT_FALSE(interest.may_match(record(" C1 ", "BEN")));
    const Ring_names names = ring({"C1"});
    interest.set(atom_name_filter(&names, 6));
    EXPECT_FALSE(interest.may_match(record(" C1 ", "BEN").substr(0, 52)));
    EXPECT_TRUE(interest.may_match(record(" C1 ", "BEN").substr(0, 53)));
}

// On the real records, with damaged name fields: the interest agrees with
// the trimmed name that read_pdb_record gives.
TEST(PdbRecordInterest, AgreesWithTheReadNamesOnRealRecords) {
    const auto records = example_support::example_pdb_lines(testing_support::source_dir(), true);
    ASSERT_GT(records.size(), 100u);
    const Ring_names names = ring({"C1", "CA", "N", "OXT", "CD1", "O5'"});
    Pdb_record_interest interest;
    interest.set(atom_name_filter(&names, names.size()));
    std::mt19937_64 rng(77);
    const char alphabet[] = " \t\r\v1ACNO'";
    int mismatches = 0;
    int matched = 0;
    for (int round = 0; round < 4; ++round) {
        for (std::string line : records) {
            if (round > 0 && line.size() > 16) {
                line[12 + rng() % 4] = alphabet[rng() % (sizeof alphabet - 1)];
            }
            Atom atom;
            read_pdb_record(line, atom);
            const bool listed = names.position_of(strip_view(atom.atom_name)) >= 0;
            matched += listed;
            if (interest.may_match(line) != listed) ++mismatches;
        }
    }
    EXPECT_GT(matched, 100);
    EXPECT_EQ(mismatches, 0);
}

TEST(StructureReaderInterest, OtherRecordsArePassedOverButTheirProblemsKept) {
    const Ring_names names = ring({"C1", "C2"});
    const Record_filter filter = atom_name_filter(&names, 2);
    std::string bad_serial = record(" CA ", "ALA", 9);
    bad_serial.replace(6, 5, "  x  ");
    std::string bad_coordinates = record(" CB ", "ALA", 10);
    bad_coordinates.replace(30, 8, "        ");
    bad_coordinates.replace(38, 8, "  1.0   ");
    const std::vector<std::string> lines = {
        record(" CA ", "ALA", 1),           // 1: before the interest: handed out
        record(" CB ", "ALA", 2),           // 2: passed over
        "MODEL        3",                   // 3
        record(" C2 ", "BEN", 4),           // 4
        record(" N  ", "ALA", 5).substr(0, 40),  // 5: too short
        bad_serial,                         // 6
        bad_coordinates,                    // 7
        record(" CA ", "ALA", 11),          // 8: passed over
        record("C1  ", "ALA", 12),          // 9: by atom name alone
    };
    std::string content;
    for (const std::string& line : lines) content += line + "\n";
    testing_support::Temp_dir dir;
    const std::string path = dir.write("entry.pdb", content);

    Structure_reader reader;
    ASSERT_TRUE(reader.open(path));
    Atom atom;
    Record_problem problem;
    ASSERT_TRUE(reader.next(atom, problem));
    EXPECT_EQ(atom.line_number, 1u);
    reader.set_filter(&filter);
    std::vector<std::pair<std::uint64_t, Record_problem>> seen;
    std::vector<Atom> atoms;
    while (reader.next(atom, problem)) {
        seen.emplace_back(atom.line_number, problem);
        atoms.push_back(atom);
        if (atom.line_number == 4) {
            EXPECT_EQ(atom.model, 3);
            EXPECT_TRUE(atom.coordinates_read);
            EXPECT_EQ(atom.coordinates.z, 3.0);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint64_t, Record_problem>>{
                        {4, Record_problem::none},
                        {5, Record_problem::too_short},
                        {6, Record_problem::bad_serial},
                        {7, Record_problem::bad_coordinates},
                        {9, Record_problem::none}}));
    EXPECT_TRUE(reader.has_models());

    // A file opened again starts with every record.
    ASSERT_TRUE(reader.open(path));
    int count = 0;
    while (reader.next(atom, problem)) ++count;
    EXPECT_EQ(count, 8);
}

}  // namespace
