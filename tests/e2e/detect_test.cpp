// --detect: rings found from the structure agree with the name lists of the
// examples; a name list pins a residue's ring; listed rings whose atoms are
// not bonded are flagged.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

using testing_support::read_file;
using testing_support::run_ringconf;
using testing_support::Run_result;
using testing_support::source_dir;
using testing_support::Temp_dir;
using testing_support::tsv_rows;

namespace {

using Args = std::vector<std::string>;
using Row = std::vector<std::string>;


// Columns: 0 file, 1 status, 2 ligand, 8 conformation, 9 descriptor, 10 Q,
// 15 atoms.
TEST(Detect, FindsEveryListedRingOfTheExamplesWithTheSameNumbering) {
    const std::string examples = source_dir() + "/examples";
    std::size_t compared = 0;
    for (const char* ring : {"cyclohexane", "cyclopentane", "benzene"}) {
        SCOPED_TRACE(ring);
        const Args common = {std::string("--") + ring, "-i", "inputs_" + std::string(ring) + ".txt",
                             "-f", "tsv"};
        Args listed = common;
        listed.insert(listed.end(), {"-n", "names_" + std::string(ring) + ".txt"});
        Args detected = common;
        detected.push_back("--detect");
        const std::vector<Row> by_name = tsv_rows(run_ringconf(listed, examples).out);
        const Run_result found = run_ringconf(detected, examples);
        EXPECT_EQ(found.status, 0);
        std::map<std::string, std::vector<Row>> rings_of_file;
        for (const Row& row : tsv_rows(found.out)) rings_of_file[row[0]].push_back(row);
        for (const Row& row : by_name) {
            if (row[1] != "ok") continue;
            const std::vector<Row>& rings = rings_of_file[row[0]];
            bool same = false;
            for (const Row& detected_ring : rings) {
                if (detected_ring[15] != row[15]) continue;
                same = true;
                EXPECT_EQ(detected_ring[8], row[8]) << row[0];
                EXPECT_EQ(detected_ring[9], row[9]) << row[0];
                EXPECT_EQ(detected_ring[10], row[10]) << row[0];
            }
            EXPECT_TRUE(same) << row[0] << ": no ring [" << row[15] << "] among "
                              << rings.size();
            ++compared;
        }
    }
    EXPECT_GE(compared, 30u);
}

TEST(Detect, NameListPinsARingAndWaterIsNotSearched) {
    Temp_dir dir;
    const std::string nag = source_dir() + "/examples/pdb/7ddo_NAG_A902.pdb";
    const std::string water = dir.write(
        "water.pdb",
        "HETATM    1  O   HOH A 500       9.000   9.000   9.000  1.00  0.00           O\n");
    const std::string list = dir.write("l.txt", nag + "\n" + water + "\n");
    // The ring listed from the ring oxygen on: the listed atoms are used;
    // the sugar's own numbering names the code whatever the list's order,
    // unless --order=positional makes the listed numbering win.
    const std::string names = dir.write("n.txt", "NAG O5 C1 C2 C3 C4 C5\n");
    const Run_result pinned =
        run_ringconf({"--cyclohexane", "-d", "-n", names, "-i", list, "-f", "tsv"});
    const std::vector<Row> rows = tsv_rows(pinned.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][15], "O5 C1 C2 C3 C4 C5");
    EXPECT_EQ(rows[0][9], "4C1");
    EXPECT_EQ(rows[0][11], "0.76");
    EXPECT_EQ(rows[0][18], "carbohydrate");
    EXPECT_EQ(rows[1][1], "no_residue");
    EXPECT_EQ(pinned.err, water + ": no residue to search for rings\n");
    const Run_result listed = run_ringconf(
        {"--cyclohexane", "-d", "-n", names, "-i", list, "-f", "tsv", "--order=positional"});
    const std::vector<Row> listed_rows = tsv_rows(listed.out);
    ASSERT_EQ(listed_rows.size(), 2u);
    EXPECT_EQ(listed_rows[0][9], "1C4");  // 4C1 numbered from the oxygen: theta -> 180 - theta
    EXPECT_EQ(listed_rows[0][11], "0.76");
    EXPECT_EQ(listed_rows[0][18], "positional");

    const Run_result found = run_ringconf({"--cyclohexane", "-d", "-i", list, "-l"});
    EXPECT_EQ(found.out,
              water + ": ommited\n7ddo_NAG_A902.pdb A/NAG 902 [C1 C2 C3 C4 C5 O5]: CHAIR\n");
}

// A name list with C6 in place of O5 names no ring: C6 hangs off C5.
TEST(Detect, ListedAtomsThatAreNotBondedAreFlagged) {
    Temp_dir dir;
    const std::string nag = source_dir() + "/examples/pdb/7ddo_NAG_A902.pdb";
    const std::string list = dir.write("l.txt", nag + "\n");
    const std::string wrong = dir.write("n.txt", "NAG C1 C2 C3 C4 C5 C6\n");
    const Args base = {"--cyclohexane", "-n", wrong, "-i", list};

    // The default text report does not change: the wrong ring is a chair.
    const Run_result text = run_ringconf(base);
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "7ddo_NAG_A902.pdb: CHAIR");

    Args tsv = base;
    tsv.insert(tsv.end(), {"-f", "tsv"});
    const std::vector<Row> rows = tsv_rows(run_ringconf(tsv).out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "not_a_ring");
    EXPECT_EQ(rows[0][14], "not a ring: C6-C1 not bonded (3.69 \u00c5 apart)");

    Args every = base;
    every.push_back("-e");
    const Run_result e = run_ringconf(every);
    EXPECT_EQ(e.err, nag + " A/NAG 902: not a ring: C6-C1 not bonded (3.69 \u00c5 apart)\n");
}

// Found rings keep one word per atom in the atoms column: an atom without
// a name is "?", a name with a blank inside has "_" for it.
TEST(Detect, AtomsWithoutOrWithSpacedNamesStayOneWordEach) {
    Temp_dir dir;
    std::string rows;
    const char* names[] = {"C1", ".", "'C 3'", "C4", "C5", "C6"};
    const double x[] = {1.390, 0.695, -0.695, -1.390, -0.695, 0.695};
    const double y[] = {0.0, 1.204, 1.204, 0.0, -1.204, -1.204};
    for (int k = 0; k < 6; ++k) {
        rows += "HETATM " + std::to_string(k + 1) + " C " + names[k] + " BEN A 1 " +
                std::to_string(x[k]) + " " + std::to_string(y[k]) + " 0.0\n";
    }
    const std::string cif = dir.write(
        "b.cif",
        "data_B\nloop_\n_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n"
        "_atom_site.label_atom_id\n_atom_site.label_comp_id\n_atom_site.auth_asym_id\n"
        "_atom_site.auth_seq_id\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n_atom_site.Cartn_z\n" +
            rows);
    const Run_result r = run_ringconf(
        {"--benzene", "-d", "-f", "tsv", "-i", dir.write("l.txt", cif + "\n")});
    const std::vector<Row> found = tsv_rows(r.out);
    ASSERT_EQ(found.size(), 1u) << r.out << r.err;
    EXPECT_EQ(found[0][15], "C1 ? C_3 C4 C5 C6");
    EXPECT_EQ(found[0][8], "FLAT");
}

}  // namespace
