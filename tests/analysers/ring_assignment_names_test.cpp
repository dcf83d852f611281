// Which ring position an atom fills is decided by its trimmed name: the
// first position whose accepted names hold it. Names of every length take
// part, those too long for a record's four columns included.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysers/cyclohexane.h"
#include "model/molecule.h"
#include "pdb/atom.h"
#include "support/fixtures.h"

namespace {

class Probe : public Cyclohexane {
public:
    Probe() : Cyclohexane("probe.pdb") {}
    using Six_atom_ring::ring_atoms;
};

using Capture_cerr = testing_support::Captured_stderr;

class RingAssignmentNames : public testing::Test {
protected:
    void SetUp() override {
        saved = Molecule::atom_names;
        // Two naming variants; "C1" is accepted at positions 0 and 3 (the
        // first wins), position 2 also accepts a name of nine characters.
        Molecule::atom_names["LIG"] = {{"C1", "X1"},   {"C2", "X2"}, {"C3", "CARBON003"},
                                       {"C4", "C1"},   {"C5", "X5"}, {"O5", " O5"}};
    }
    void TearDown() override {
        Molecule::atom_names = saved;
        for (Atom* atom : atoms) delete atom;
    }

    void add(const std::string& name, double x = 0.0) {
        Atom* atom = new Atom();
        atom->residue_name = "LIG";
        atom->atom_name = name;
        atom->coordinates.x = x;
        atom->coordinates_read = true;
        atoms.push_back(atom);
    }

    std::map<std::string, std::vector<std::vector<std::string>>> saved;
    std::vector<Atom*> atoms;
};

TEST_F(RingAssignmentNames, TrimmedNamesOfAnyLengthFillTheFirstAcceptingPosition) {
    add(" X2 ", 2);
    add("C1", 1);
    add("  CARBON003\t", 3);  // trimmed, longer than a record's columns
    add("CA", 99);            // no ring atom
    add("C4 ", 4);
    add("X5", 5);
    add("O5", 6);
    Probe ring;
    Capture_cerr errors;
    ASSERT_TRUE(ring.initialize(atoms)) << errors.str();
    const double expected[] = {1, 2, 3, 4, 5, 6};
    for (int p = 0; p < 6; ++p) EXPECT_EQ(ring.ring_atoms[p]->coordinates.x, expected[p]) << p;
}

TEST_F(RingAssignmentNames, ANameAcceptedTwiceStillGoesToItsFirstPosition) {
    // Both "C1" atoms go to position 0: the second is a duplicate there,
    // even though position 3 also accepts the name.
    for (const char* name : {"C1", "C2", "C3", "C1", "C5", "O5"}) add(name);
    Probe ring;
    Capture_cerr errors;
    EXPECT_FALSE(ring.initialize(atoms));
    EXPECT_EQ(errors.str(), "C1 atom found twice!\n");
}

TEST_F(RingAssignmentNames, NamesThatDifferOnlyInLengthOrInnerBytesDoNotMatch) {
    // Keys must tell "C" from "C\0" and " O5" (accepted as written, with
    // its blank) from "O5" only after trimming.
    add(std::string("C1\0", 3));
    add("C2");
    add("C3");
    add("C4");
    add("C5");
    add("O");
    Probe ring;
    Capture_cerr errors;
    EXPECT_FALSE(ring.initialize(atoms));
    EXPECT_EQ(errors.str(), "Not all atoms were found!\n");
}

}  // namespace

// Records give names in four columns: a name matches in any of its
// blank-padded placements and where other whitespace surrounds it, never
// where a blank, a NUL or a control byte stands inside or replaces a byte.
TEST(RingAssignmentFourColumnNames, PlacementsAndWhitespaceAroundTheName) {
    const auto saved = Molecule::atom_names;
    Molecule::atom_names["LIG"] = {{"C1"}, {"C2"}, {"C3"}, {"C4"}, {"C5"}, {"O5"}};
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
        std::vector<Atom*> atoms;
        for (const std::string& name : {c.field, std::string(" C2 "), std::string(" C3 "),
                                       std::string(" C4 "), std::string(" C5 "),
                                       std::string(" O5 ")}) {
            Atom* atom = new Atom();
            atom->residue_name = "LIG";
            atom->atom_name = name;
            atom->coordinates_read = true;
            atoms.push_back(atom);
        }
        Probe ring;
        Capture_cerr errors;
        EXPECT_EQ(ring.initialize(atoms), c.fills) << testing::PrintToString(c.field);
        for (Atom* atom : atoms) delete atom;
    }
    Molecule::atom_names = saved;
}

// An accepted name that starts with a blank equals no trimmed field: a field
// that holds its characters goes to the position of the trimmed name.
TEST(RingAssignmentFourColumnNames, AcceptedNameWithEdgeBlankMatchesNoField) {
    const auto saved = Molecule::atom_names;
    Molecule::atom_names["LIG"] = {{" C2", "C1"}, {"C2"}, {"C3"}, {"C4"}, {"C5"}, {"O5"}};
    std::vector<Atom*> atoms;
    double x = 0;
    for (const char* name : {" C1 ", " C2 ", " C3 ", " C4 ", " C5 ", " O5 "}) {
        Atom* atom = new Atom();
        atom->residue_name = "LIG";
        atom->atom_name = name;
        atom->coordinates.x = ++x;
        atom->coordinates_read = true;
        atoms.push_back(atom);
    }
    Probe ring;
    Capture_cerr errors;
    EXPECT_TRUE(ring.initialize(atoms)) << errors.str();
    EXPECT_EQ(ring.ring_atoms[0]->coordinates.x, 1);
    EXPECT_EQ(ring.ring_atoms[1]->coordinates.x, 2);
    for (Atom* atom : atoms) delete atom;
    Molecule::atom_names = saved;
}
