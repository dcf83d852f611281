// Which ring position a record fills is decided by its trimmed atom name:
// the lowest position whose accepted names hold it. Names of every length
// take part, those too long for a record's four columns included.
#include "analysers/ligand_assignment.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/name_table.h"

namespace {

// A record of ligand LIG with the given atom-name field; x marks the record.
Atom record(std::string_view name, double x = 0.0, std::string_view residue = "LIG") {
    Atom atom;
    atom.residue_name = residue;
    atom.atom_name = name;
    atom.coordinates.x = x;
    atom.coordinates_read = true;
    return atom;
}

struct Assigned {
    File_status status;
    Ring_result ring;
    std::string twice;
};

Assigned assign(const Name_table& names, const std::vector<Atom>& atoms) {
    Ligand_assignment assignment(names, 6);
    for (const Atom& atom : atoms) assignment.add(atom);
    Assigned result;
    result.status = assignment.finish(result.ring, result.twice);
    return result;
}

Name_table one_name_per_position() {
    Name_table names;
    names.add_variant("LIG", {"C1", "C2", "C3", "C4", "C5", "O5"});
    return names;
}

// Two naming variants; "C1" is accepted at positions 0 and 3, position 2
// also accepts a name of nine characters, position 5 one that starts with a
// blank.
Name_table two_variants() {
    Name_table names;
    names.add_variant("LIG", {"C1", "C2", "C3", "C4", "C5", "O5"});
    names.add_variant("LIG", {"X1", "X2", "CARBON003", "C1", "X5", " O5"});
    return names;
}

TEST(RingNames, PositionOfIsTheLowestAcceptingPosition) {
    const Name_table names = two_variants();
    const Ring_names* lig = names.find("LIG");
    ASSERT_NE(lig, nullptr);
    const struct {
        std::string name;
        int position;
    } cases[] = {
        {"C1", 0},         {"X1", 0},         {"C4", 3},  {"X2", 1},  {"CARBON003", 2},
        {" O5", 5},        {"O5", 5},         {"C", -1},  {"C10", -1}, {"CARBON00", -1},
        {"CARBON0033", -1}, {std::string("C1\0", 3), -1}, {"", -1},   {"c1", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lig->position_of(c.name), c.position) << testing::PrintToString(c.name);
    }
}

TEST(RingAssignmentNames, TrimmedNamesOfAnyLengthFillTheFirstAcceptingPosition) {
    const Assigned result = assign(two_variants(), {record(" X2 ", 2), record("C1", 1),
                                                    record("  CARBON003\t", 3), record("CA", 99),
                                                    record("C4 ", 4), record("X5", 5),
                                                    record("O5", 6)});
    ASSERT_EQ(result.status, File_status::ok);
    ASSERT_EQ(result.ring.size, 6u);
    for (int p = 0; p < 6; ++p) EXPECT_EQ(result.ring.points[p].x, p + 1) << p;
}

TEST(RingAssignmentNames, ANameAcceptedTwiceStillGoesToItsFirstPosition) {
    // Both "C1" records go to position 0: the second is a duplicate there,
    // even though position 3 also accepts the name.
    std::vector<Atom> atoms;
    for (const char* name : {"C1", "C2", "C3", " C1 ", "C5", "O5"}) atoms.push_back(record(name));
    const Assigned result = assign(two_variants(), atoms);
    EXPECT_EQ(result.status, File_status::atom_twice);
    EXPECT_EQ(result.twice, "C1");  // trimmed
}

TEST(RingAssignmentNames, NamesThatDifferOnlyInLengthOrInnerBytesDoNotMatch) {
    // Keys must tell "C1" from "C1\0".
    std::vector<Atom> atoms;
    for (const std::string_view name :
         {std::string_view("C1\0", 3), std::string_view("C2"), std::string_view("C3"),
          std::string_view("C4"), std::string_view("C5"), std::string_view("O")}) {
        atoms.push_back(record(name));
    }
    EXPECT_EQ(assign(two_variants(), atoms).status, File_status::missing_atoms);
}

// Records give names in four columns: a name matches in any of its
// blank-padded placements and where other whitespace surrounds it, never
// where a blank, a NUL or a control byte stands inside or replaces a byte.
TEST(RingAssignmentFourColumnNames, PlacementsAndWhitespaceAroundTheName) {
    const Name_table names = one_name_per_position();
    const struct {
        std::string field;
        bool fills;
    } cases[] = {
        {"C1  ", true},  {" C1 ", true},  {"  C1", true},  {"\tC1 ", true},
        {" C1\r", true}, {"\vC1\f", true}, {"\nC1 ", true}, {"C 1 ", false},
        {" C1X", false}, {std::string("C1\0 ", 4), false}, {"\x01" "C1 ", false},
        {"    ", false}, {"C1 1", false},  {" c1 ", false},
    };
    for (const auto& c : cases) {
        std::vector<Atom> atoms = {record(c.field)};
        for (const char* name : {" C2 ", " C3 ", " C4 ", " C5 ", " O5 "}) {
            atoms.push_back(record(name));
        }
        EXPECT_EQ(assign(names, atoms).status == File_status::ok, c.fills)
            << testing::PrintToString(c.field);
    }
}

// An accepted name that starts with a blank equals no trimmed field: a field
// that holds its characters goes to the position of the trimmed name.
TEST(RingAssignmentFourColumnNames, AcceptedNameWithEdgeBlankMatchesNoField) {
    Name_table names;
    names.add_variant("LIG", {" C2", "C2", "C3", "C4", "C5", "O5"});
    names.add_variant("LIG", {"C1", "C2", "C3", "C4", "C5", "O5"});
    std::vector<Atom> atoms;
    double x = 0;
    for (const char* name : {" C1 ", " C2 ", " C3 ", " C4 ", " C5 ", " O5 "}) {
        atoms.push_back(record(name, ++x));
    }
    const Assigned result = assign(names, atoms);
    ASSERT_EQ(result.status, File_status::ok);
    EXPECT_EQ(result.ring.points[0].x, 1);
    EXPECT_EQ(result.ring.points[1].x, 2);
}

TEST(RingAssignment, TheFirstRecordNamesTheLigandAsItStands) {
    const Name_table names = one_name_per_position();
    const std::vector<std::string_view> ring = {" C1 ", " C2 ", " C3 ", " C4 ", " C5 ", " O5 "};
    const struct {
        std::string_view first_residue;
        File_status status;
    } cases[] = {{"LIG", File_status::ok},
                 {"LI ", File_status::not_recognized},
                 {" LIG", File_status::not_recognized},
                 {"lig", File_status::not_recognized}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first_residue));
        std::vector<Atom> atoms;
        for (const std::string_view name : ring) {
            // Only the first record's residue counts; the others are
            // matched by name alone.
            atoms.push_back(record(name, 0, atoms.empty() ? c.first_residue : "HOH"));
        }
        EXPECT_EQ(assign(names, atoms).status, c.status);
    }
    // No record at all: nothing was found.
    EXPECT_EQ(assign(names, {}).status, File_status::missing_atoms);
}

TEST(RingAssignment, ARecordWithoutCoordinatesFillsNoPositionAndIsNoDuplicate) {
    std::vector<Atom> atoms;
    for (const char* name : {" C1 ", " C2 ", " C3 ", " C4 ", " C5 ", " O5 "}) {
        atoms.push_back(record(name, 1));
    }
    Atom unread = record(" C2 ", 7);
    unread.coordinates_read = false;
    std::vector<Atom> with_unread_first = atoms;
    with_unread_first.insert(with_unread_first.begin() + 1, unread);
    const Assigned result = assign(one_name_per_position(), with_unread_first);
    ASSERT_EQ(result.status, File_status::ok);
    EXPECT_EQ(result.ring.points[1].x, 1);

    atoms[1] = unread;
    EXPECT_EQ(assign(one_name_per_position(), atoms).status, File_status::missing_atoms);
}

TEST(RingAssignment, TheRingComesFromTheResidueOfItsFirstPosition) {
    std::vector<Atom> atoms;
    for (const char* name : {" C2 ", " C3 ", " C1 ", " C4 ", " C5 ", " O5 "}) {
        atoms.push_back(record(name));
    }
    atoms[2].chain = "B";
    atoms[2].insertion_code = "X";
    atoms[2].alt_location = "A";
    atoms[2].residue_number = 902;
    atoms[2].model = 4;
    const Assigned result = assign(one_name_per_position(), atoms);
    ASSERT_EQ(result.status, File_status::ok);
    EXPECT_EQ(result.ring.residue.residue_name, "LIG");
    EXPECT_EQ(result.ring.residue.chain, "B");
    EXPECT_EQ(result.ring.residue.insertion_code.view(), "X");
    EXPECT_EQ(result.ring.residue.alt_location.view(), "A");
    EXPECT_EQ(result.ring.residue.residue_number, 902);
    EXPECT_EQ(result.ring.residue.model, 4);
}

}  // namespace

// Thousands of variants (past the few keys compared one by one): every
// name still maps to the lowest position any variant gives it, whichever
// variant came first.
TEST(RingNames, ManyVariantsKeepTheLowestPositionOfEachName) {
    Name_table names;
    names.add_variant("LIG", {"A", "B", "C", "D", "LATE", "LONGNAME01"});
    for (int v = 0; v < 5000; ++v) {
        const std::string s = std::to_string(v);
        names.add_variant("LIG", {"P0_" + s, "P1_" + s, "P2_" + s, "P3_" + s, "P4_" + s, "P5_" + s});
    }
    names.add_variant("LIG", {"X", "LATE", "Y", "A", "Z", "LONGNAME01"});
    names.add_variant("LIG", {"X", "LONGNAME01", "Y", "A", "Z", "W"});
    const Ring_names* lig = names.find("LIG");
    ASSERT_NE(lig, nullptr);
    for (int v = 0; v < 5000; v += 7) {
        for (int p = 0; p < 6; ++p) {
            const std::string name = "P" + std::to_string(p) + "_" + std::to_string(v);
            EXPECT_EQ(lig->position_of(name), p) << name;
        }
    }
    EXPECT_EQ(lig->position_of("A"), 0);
    EXPECT_EQ(lig->position_of("LATE"), 1);
    EXPECT_EQ(lig->position_of("LONGNAME01"), 1);
    EXPECT_EQ(lig->position_of("W"), 5);
    EXPECT_EQ(lig->position_of("P0_5000"), -1);
    // Each name once per position: the repeated variant's "A" is new at 3.
    ASSERT_EQ(lig->at(3).size(), 5002u);
    EXPECT_EQ(lig->at(3).front(), "D");
    EXPECT_EQ(lig->at(3).back(), "A");
}
