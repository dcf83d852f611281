// The molecule base: the conformation registry, translation of codes and the
// two guards of analyse.

#include "model/molecule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysers/benzene.h"
#include "analysers/cyclohexane.h"
#include "analysers/cyclopentane.h"
#include "pdb/atom.h"

#include "support/fixtures.h"

namespace {

using Registry = std::map<std::string, std::int16_t>;
using Entries = std::vector<std::pair<std::string, std::int16_t>>;

// A molecule that lets a test reach the registry helpers and set a code.
class Probe : public Molecule {
  public:
    Probe() : Molecule("probe.pdb") {}
    bool initialize(const std::vector<Atom*>&) override { return false; }
    bool analyse() override { return false; }

    using Molecule::conformation_code;
    using Molecule::register_conformation;
    void set_code(std::int16_t code) { conformation = code; }
};

Entries entries() {
    return Entries(Molecule::conformations.begin(), Molecule::conformations.end());
}

// The registry is shared by the whole program: every test starts from the
// two entries the program starts with and leaves the registry as it found it.
class Molecule_registry : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = Molecule::conformations;
        Molecule::conformations = {{"UNANALYSED", 0}, {"UNDEFINIED", 1}};
    }
    void TearDown() override { Molecule::conformations = saved; }

    Registry saved;
};

TEST(Molecule_registry_at_start, HoldsTheTwoBaseEntries) {
    // Checked in a freshly started copy of this program, before any other
    // test can have constructed a molecule.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(entries() == Entries{{"UNANALYSED", 0}, {"UNDEFINIED", 1}} ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(Molecule_registry, ConstructorsRegisterTheirNamesOnce) {
    const Entries six = {{"BOAT", 6},       {"CHAIR", 3},        {"FLAT", 2},
                         {"HALF CHAIR", 5}, {"TWISTED BOAT", 4}, {"UNANALYSED", 0},
                         {"UNDEFINIED", 1}};
    for (int i = 0; i < 3; ++i) Cyclohexane molecule("c.pdb");
    EXPECT_EQ(entries(), six);

    Molecule::conformations = {{"UNANALYSED", 0}, {"UNDEFINIED", 1}};
    for (int i = 0; i < 2; ++i) Cyclopentane molecule("c.pdb");
    EXPECT_EQ(
        entries(),
        (Entries{
            {"ENVELOPE", 3}, {"FLAT", 2}, {"TWIST", 4}, {"UNANALYSED", 0}, {"UNDEFINIED", 1}}));

    Molecule::conformations = {{"UNANALYSED", 0}, {"UNDEFINIED", 1}};
    Benzene benzene("b.pdb");
    EXPECT_EQ(entries(), (Entries{{"FLAT", 2}, {"UNANALYSED", 0}, {"UNDEFINIED", 1}}));
}

TEST_F(Molecule_registry, RegisteringKeepsTheFirstCode) {
    Probe probe;
    Probe::register_conformation("FLAT", 7);
    Probe::register_conformation("FLAT", 9);
    Probe::register_conformation("UNDEFINIED", 5);
    Benzene benzene("b.pdb");
    EXPECT_EQ(Molecule::conformations.at("FLAT"), 7);
    EXPECT_EQ(Molecule::conformations.at("UNDEFINIED"), 1);
}

TEST_F(Molecule_registry, NamesAreOrderedByteWise) {
    for (const char* name : {"flat", "FLATTER", "Z", "FLA", "FLAT", " FLAT", "\xC3\x89"}) {
        Probe::register_conformation(name, 9);
    }
    std::vector<std::string> names;
    for (const auto& entry : Molecule::conformations) names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{" FLAT", "FLA", "FLAT", "FLATTER", "UNANALYSED",
                                               "UNDEFINIED", "Z", "flat", "\xC3\x89"}));
}

TEST_F(Molecule_registry, LookingUpAnAbsentNameAddsItWithCodeZero) {
    EXPECT_EQ(Probe::conformation_code("UNDEFINIED"), 1);
    EXPECT_EQ(Probe::conformation_code("NEW"), 0);
    EXPECT_EQ(Molecule::conformations.count("NEW"), 1u);
    EXPECT_EQ(Molecule::conformations.at("NEW"), 0);
}

TEST_F(Molecule_registry, TranslationFindsTheFirstNameWithTheCode) {
    Cyclohexane first("c.pdb");
    Cyclopentane second("c.pdb");  // ENVELOPE shares 3 with CHAIR
    Probe probe;
    EXPECT_EQ(probe.get_conformation(), 0);
    const struct {
        std::int16_t code;
        const char* name;
    } cases[] = {{0, "UNANALYSED"}, {1, "UNDEFINIED"}, {2, "FLAT"}, {3, "CHAIR"},
                 {4, "TWIST"},      {6, "BOAT"},       {-1, ""},    {99, ""}};
    for (const auto& c : cases) {
        probe.set_code(c.code);
        EXPECT_EQ(probe.translate_conformation(), c.name) << c.code;
    }
}

// ---------------------------------------------------------------------------
// The guards of analyse, the same in every analyser.

using testing_support::Captured_stderr;

std::vector<std::unique_ptr<Atom>> flat_ring(const char* residue, int size) {
    // Regular polygons in the z = 0 plane: flat for every analyser.
    static const char* const hexagon[] = {" 1.390   0.000", " 0.695   1.204", "-0.695   1.204",
                                          "-1.390   0.000", "-0.695  -1.204", " 0.695  -1.204"};
    static const char* const pentagon[] = {" 1.300   0.000", " 0.402   1.236", "-1.052   0.764",
                                           "-1.052  -0.764", " 0.402  -1.236"};
    std::vector<std::unique_ptr<Atom>> atoms;
    for (int i = 0; i < size; ++i) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "HETATM%5d  C%d  %3s A   1      %s   0.000  1.00  0.00           C  ", i + 1,
                      i + 1, residue, size == 6 ? hexagon[i] : pentagon[i]);
        atoms.push_back(std::make_unique<Atom>());
        atoms.back()->set_line_number(static_cast<std::uint64_t>(i + 1));
        atoms.back()->read_entry(std::string(line));
    }
    return atoms;
}

class Analyse_guards : public Molecule_registry {
  protected:
    void SetUp() override {
        Molecule_registry::SetUp();
        saved_names = Molecule::atom_names;
        Molecule::atom_names["HEX"] = {{"C1"}, {"C2"}, {"C3"}, {"C4"}, {"C5"}, {"C6"}};
        Molecule::atom_names["PEN"] = {{"C1"}, {"C2"}, {"C3"}, {"C4"}, {"C5"}};
    }
    void TearDown() override {
        Molecule::atom_names = saved_names;
        Molecule_registry::TearDown();
    }

    std::map<std::string, std::vector<std::vector<std::string>>> saved_names;
};

TEST_F(Analyse_guards, AnalysingBeforeFillingAndTwiceIsRefused) {
    const struct {
        const char* type;
        std::unique_ptr<Molecule> molecule;
        const char* residue;
        int size;
    } cases[] = {
        {"benzene", std::make_unique<Benzene>("b.pdb"), "HEX", 6},
        {"cyclohexane", std::make_unique<Cyclohexane>("c.pdb"), "HEX", 6},
        {"cyclopentane", std::make_unique<Cyclopentane>("p.pdb"), "PEN", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Molecule& molecule = *c.molecule;
        EXPECT_EQ(molecule.translate_conformation(), "UNANALYSED");
        {
            Captured_stderr err;
            EXPECT_FALSE(molecule.analyse());
            EXPECT_EQ(err.str(), "Molecule has to be filled before analysis!\n");
        }
        EXPECT_EQ(molecule.translate_conformation(), "UNANALYSED");

        const std::vector<std::unique_ptr<Atom>> owned = flat_ring(c.residue, c.size);
        std::vector<Atom*> atoms;
        for (const auto& atom : owned) atoms.push_back(atom.get());
        ASSERT_TRUE(molecule.initialize(atoms));
        {
            Captured_stderr err;
            EXPECT_TRUE(molecule.analyse());
            EXPECT_EQ(err.str(), "");
        }
        EXPECT_EQ(molecule.translate_conformation(), "FLAT");
        {
            Captured_stderr err;
            EXPECT_FALSE(molecule.analyse());
            EXPECT_EQ(err.str(), "Attempt to analyze the same molecule twice!\n");
        }
        EXPECT_EQ(molecule.translate_conformation(), "FLAT");
        EXPECT_EQ(molecule.get_conformation(), 2);
    }
}

}  // namespace
