#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ring_fixtures.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using namespace ring_fixtures;
using testing_support::Run_result;
using testing_support::run_ringconf;
using testing_support::run_ringconf_combined;
using testing_support::Temp_dir;

const std::string benzene_names =
    "BNZ C1 C2 C3 C4 C5 C6\n"
    "BNZ CA1 CA2 CA3 CA4 CA5 CA6\n"
    "BZ C1 C2 C3 C4 C5 C6\n";

// Records of a flat six-ring with the given atom-name fields, the first of
// them at ring position `first_position`.
std::string ring_named(const std::vector<std::string>& names, const std::string& residue = "BNZ",
                       int first_serial = 1, int first_position = 0) {
    const std::vector<Position> ring = flat_six();
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        text += hetatm(first_serial + static_cast<int>(k), names[k], residue,
                       ring[(first_position + k) % ring.size()]);
    }
    return text;
}

const std::vector<std::string> c_names = {" C1 ", " C2 ", " C3 ", " C4 ", " C5 ", " C6 "};

Run_result run_one(const Temp_dir& dir, const std::string& type, const std::string& names,
                   const std::string& pdb, bool combined = false) {
    dir.write("names.txt", names);
    dir.write("lig.pdb", pdb);
    dir.write("inputs.txt", "lig.pdb\n");
    const std::vector<std::string> args = {type, "-l", "-i", "inputs.txt", "-n", "names.txt"};
    return combined ? run_ringconf_combined(args, dir.path()) : run_ringconf(args, dir.path());
}

TEST(RingAssignmentE2e, FailuresAreReportedAndTheFileOmitted) {
    const Position origin = {9, 9, 9};
    const struct {
        const char* label;
        std::string pdb;
        const char* err;
    } cases[] = {
        {"a protein atom first",
         record("ATOM  ", 1, " N  ", "ALA", origin) + ring_named(c_names, "BNZ", 2),
         "Ligand not recognized!\n"},
        {"a two-letter residue name keeps its blank", ring_named(c_names, " BZ"),
         "Ligand not recognized!\n"},
        {"the ligand twice", ring_named(c_names) + ring_named(c_names, "BNZ", 7),
         "C1 atom found twice!\n"},
        {"alternate locations",
         hetatm(1, " C1 ", "BNZ", {2, 0, 0}, 'A') + hetatm(2, " C1 ", "BNZ", {2, 0, 0.1}, 'B') +
             ring_named({" C2 ", " C3 ", " C4 ", " C5 ", " C6 "}, "BNZ", 3),
         "C1 atom found twice!\n"},
        {"a missing ring atom", ring_named({" C1 ", " C2 ", " C3 ", " C4 ", " C6 "}),
         "Not all atoms were found!\n"},
        {"no records at all", "REMARK nothing here\nEND\n", "Not all atoms were found!\n"},
        {"no lines at all", "", "Not all atoms were found!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Temp_dir dir;
        const Run_result run = run_one(dir, "--benzene", benzene_names, c.pdb);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "lig.pdb: ommited\n");
    }
}

TEST(RingAssignmentE2e, RingAtomsAreTakenByNameAlone) {
    const std::vector<Position> ring = flat_six();
    const struct {
        const char* label;
        std::string pdb;
    } cases[] = {
        {"names of two lines mixed", ring_named({" CA1", " C2 ", " CA3", " C4 ", " C5 ", " CA6"})},
        {"blanks around the names", ring_named({"C1  ", "  C2", " C3 ", "C4", " C5 ", "  C6"})},
        {"hydrogens and substituents between",
         hetatm(1, " C1 ", "BNZ", ring[0]) + hetatm(2, " H1 ", "BNZ", {3, 0, 1}) +
             hetatm(3, " C2 ", "BNZ", ring[1]) + hetatm(4, " O2 ", "XYZ", {1, 3, 2}) +
             hetatm(5, " C3 ", "BNZ", ring[2]) + hetatm(6, "CL3 ", "BNZ", {-1, 3, -2}) +
             ring_named({" C4 ", " C5 ", " C6 "}, "BNZ", 7, 3) +
             record("ATOM  ", 10, " CA ", "ALA", {5, 5, 5})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Temp_dir dir;
        const Run_result run = run_one(dir, "--benzene", benzene_names, c.pdb);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "lig.pdb: FLAT\n");
    }
}

TEST(RingAssignmentE2e, AtomsGoToTheirNamedPositionsWhateverTheFileOrder) {
    // A chair written out of order with hydrogens in between: only the names
    // put the atoms back into ring order, or the ring would not be a chair.
    const std::vector<Position> ring = chair();
    const std::string pdb =
        hetatm(1, " C4 ", "CHX", ring[3]) + hetatm(2, " H4 ", "CHX", {0, 0, 3}) +
        hetatm(3, " C1 ", "CHX", ring[0]) + hetatm(4, " C6 ", "CHX", ring[5]) +
        hetatm(5, " C3 ", "CHX", ring[2]) + hetatm(6, " H3 ", "CHX", {1, 1, 1}) +
        hetatm(7, " C5 ", "CHX", ring[4]) + hetatm(8, " C2 ", "CHX", ring[1]);
    Temp_dir dir;
    const Run_result run = run_one(dir, "--cyclohexane", names_line("CHX", 6), pdb);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "lig.pdb: CHAIR\n");
}

TEST(RingAssignmentE2e, ANameAcceptedAtTwoPositionsTakesTheLowest) {
    // C2 is accepted at positions 0 and 1; the C2 record goes to position 0,
    // which C1 has taken, although position 1 would accept it.
    Temp_dir dir;
    const Run_result run =
        run_one(dir, "--benzene", "TWO C1 C2 C3 C4 C5 C6\nTWO C2 X2 X3 X4 X5 X6\n",
                ring_named(c_names, "TWO"));
    EXPECT_EQ(run.err, "C2 atom found twice!\n");
    EXPECT_EQ(run.out, "lig.pdb: ommited\n");
}

TEST(RingAssignmentE2e, FoundTwiceEndsTheAssignmentAtOnce) {
    // The first repeated name is reported and nothing after it is looked at:
    // no "Not all atoms were found!" although C6 never comes.
    Temp_dir dir;
    const std::string pdb = ring_named({" C1 ", " C2 ", " C3 "}) +
                            ring_named({" C2 ", " C1 "}, "BNZ", 4) +
                            ring_named({" C4 ", " C5 "}, "BNZ", 6);
    const Run_result run = run_one(dir, "--benzene", benzene_names, pdb, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.combined, "C2 atom found twice!\nlig.pdb: ommited\n");
}

TEST(RingAssignmentE2e, RingAtomWithUnreadableCoordinatesNeverFillsItsPosition) {
    // Record line 3 (C3) has no readable x: the record reader says so on
    // standard output and the position stays empty.
    std::string bad = ring_named({" C3 "}, "BNZ", 3, 2);
    bad.replace(30, 8, "   x.abc");
    const std::string head = "REMARK one line before the records\n" + ring_named({" C1 ", " C2 "});
    const std::string tail = ring_named({" C4 ", " C5 ", " C6 "}, "BNZ", 4, 3);
    {
        Temp_dir dir;
        const Run_result run = run_one(dir, "--benzene", benzene_names, head + bad + tail);
        EXPECT_EQ(run.out, "Line 4: Error while reading coordinates!\nlig.pdb: ommited\n");
        EXPECT_EQ(run.err, "Not all atoms were found!\n");
    }
    {
        // A later readable C3 fills the position: the unreadable record is
        // passed over as if its name were not in the list.
        Temp_dir dir;
        const Run_result run = run_one(dir, "--benzene", benzene_names,
                                       head + bad + tail + ring_named({" C3 "}, "BNZ", 7, 2));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "Line 4: Error while reading coordinates!\nlig.pdb: FLAT\n");
    }
    {
        // The first record still names the ligand when its coordinates
        // cannot be read.
        std::string first = hetatm(1, " H1 ", "BNZ", {0, 0, 0});
        first.replace(30, 24, std::string(24, ' '));
        Temp_dir dir;
        const Run_result run =
            run_one(dir, "--benzene", benzene_names, first + ring_named(c_names, "BNZ", 2));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "Line 1: Error while reading coordinates!\nlig.pdb: FLAT\n");
    }
}

}  // namespace
