// Detection without a ring type (every five- and six-membered ring), a row
// for every input, PDB files as simulation packages write them, and the
// messages of files that hold no atom record.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/fixtures.h"
#include "support/gzip_data.h"
#include "support/temp_dir.h"

using testing_support::benzene_pdb;
using testing_support::gunzip;
using testing_support::read_file;
using testing_support::Run_result;
using testing_support::run_ringconf;
using testing_support::source_dir;
using testing_support::Temp_dir;

namespace {

using Row = std::vector<std::string>;

// The header is not among these rows: row 0 is the first input or ring.
std::vector<Row> rows_of(const std::string& tsv) { return testing_support::tsv_rows(tsv); }

// Columns: 1 status, 2-7 the residue, 8 conformation, 9 descriptor,
// 14 message, 15 atoms, 16 class, 17 size.
std::string ring_key(const Row& row) {
    std::string key;
    for (const std::size_t c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17}) key += row[c] + "|";
    return key;
}

// Sorting makes the comparison independent of output order. Equal keys are kept, so a ring
// reported twice still shows as a difference.
std::vector<std::string> ring_keys(const std::string& tsv) {
    std::vector<std::string> keys;
    for (const Row& row : rows_of(tsv)) keys.push_back(ring_key(row));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Full paths, as the entries are given straight on the command line; three are compressed and one
// is plain.
std::vector<std::string> entries() {
    const std::string folder = source_dir() + "/examples/entries/";
    return {folder + "1A8O.pdb.gz", folder + "1hpv.pdb", folder + "2XHE.pdb.gz",
            folder + "7DDO.pdb.gz"};
}

// An entry as simulation packages write it: every atom name moved to start
// in column 13, nothing from column 67 on (no element columns).
std::string simulation_copy(const std::string& content) {
    std::istringstream in(content);
    std::string line;
    std::string copy;
    while (std::getline(in, line)) {
        // Other records, such as MODEL and ENDMDL, are copied unchanged, so the copy has the same
        // models as the entry.
        if (line.compare(0, 6, "ATOM  ") == 0 || line.compare(0, 6, "HETATM") == 0) {
            std::string name = line.substr(12, 4);
            // " CA " becomes "CA  ", which by the PDB column convention reads as calcium rather
            // than an alpha carbon. With the element columns gone too, the tool has to tell the
            // element in some other way.
            name.erase(0, name.find_first_not_of(' '));
            // Padding back to four characters keeps the alternate location and all later columns
            // where they were.
            name.resize(4, ' ');
            // The cut at 66 characters comes last, after the line is whole again; a shorter line
            // is left as it is.
            line = (line.substr(0, 12) + name + line.substr(16)).substr(0, 66);
        }
        copy += line + "\n";
    }
    return copy;
}

// Takes a full path and unpacks by suffix, so the simulation copy can be written as plain text for
// compressed entries too.
std::string content_of(const std::string& path) {
    const std::string bytes = read_file(path);
    return path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0 ? gunzip(bytes) : bytes;
}

TEST(Every_size, IsTheUnionOfTheTwoRingTypesWithTheSameLabels) {
    for (const std::string& entry : entries()) {
        SCOPED_TRACE(entry);
        const Run_result every = run_ringconf({"-d", "-f", "tsv", entry});
        std::vector<std::string> both =
            ring_keys(run_ringconf({"-d", "--cyclopentane", "-f", "tsv", entry}).out);
        const std::vector<std::string> six =
            ring_keys(run_ringconf({"-d", "--cyclohexane", "-f", "tsv", entry}).out);
        // Two sorted lists put end to end are not sorted, so the union is sorted again before it
        // is compared with the sorted keys.
        both.insert(both.end(), six.begin(), six.end());
        std::sort(both.begin(), both.end());
        EXPECT_EQ(ring_keys(every.out), both);
        // Two empty results would also be equal; this makes sure there were rings to compare.
        EXPECT_GT(both.size(), 5u);
        EXPECT_EQ(every.err, "");
    }
}

TEST(Every_size, SimulationPackageCopiesGiveTheSameRings) {
    Temp_dir dir;
    for (const std::string& entry : entries()) {
        SCOPED_TRACE(entry);
        const std::string copy = dir.write("copy.pdb", simulation_copy(content_of(entry)));
        const Run_result original = run_ringconf({"-d", "-f", "tsv", entry});
        const Run_result simulated = run_ringconf({"-d", "-f", "tsv", copy});
        // The keys leave out the file column, so rows from copy.pdb can equal rows from the entry.
        EXPECT_EQ(ring_keys(simulated.out), ring_keys(original.out));
        EXPECT_EQ(simulated.err, "");
    }
}

TEST(Every_size, TextSummaryBlocksTsvSizesAndBothPictures) {
    Temp_dir dir;
    // Tryptophan has a five- and a six-membered ring fused along CD2-CE2, so one small file fills
    // both blocks of the summary.
    const std::string trp = source_dir() + "/examples/pdb/1tii_TRP_D47.pdb";
    const std::string plot = dir.file("rings.svg");
    const Run_result text = run_ringconf({"-d", trp, "--plot", plot});
    // Percentages are taken within a block: one flat ring in each gives 100% twice, not 50%.
    EXPECT_EQ(text.out,
              "1tii_TRP_D47.pdb D/TRP 47 [CG CD1 NE1 CE2 CD2]: FLAT\n"
              "1tii_TRP_D47.pdb D/TRP 47 [CD2 CE2 CZ2 CH2 CZ3 CE3]: FLAT\n"
              "\n"
              "SUMMARY\n"
              "-------\n"
              "cyclopentane (5-membered rings)\n"
              "ENVELOPE:     0 (0%)\n"
              "FLAT:         1 (100%)\n"
              "TWIST:        0 (0%)\n"
              "UNANALYSED:   0 (0%)\n"
              "UNDEFINIED:   0 (0%)\n"
              "TOTAL:        1\n"
              "\n"
              "cyclohexane (6-membered rings)\n"
              "BOAT:         0 (0%)\n"
              "CHAIR:        0 (0%)\n"
              "FLAT:         1 (100%)\n"
              "HALF CHAIR:   0 (0%)\n"
              "TWISTED BOAT: 0 (0%)\n"
              "UNANALYSED:   0 (0%)\n"
              "UNDEFINIED:   0 (0%)\n"
              "TOTAL:        1\n");
    const std::string svg = read_file(plot);
    // Both marks must be in the same SVG, since a single --plot path covers the two ring sizes.
    EXPECT_NE(svg.find("wheel-rim"), std::string::npos);
    EXPECT_NE(svg.find("north-rim"), std::string::npos);
    EXPECT_NE(
        svg.find("<title>cyclopentane and cyclohexane: 2 rings from 1tii_TRP_D47.pdb</title>"),
        std::string::npos);

    const Run_result summary = run_ringconf({"-d", trp, "-f", "tsv", "-s"});
    // The size comes as a last column, and each size has its own TOTAL row, so FLAT and TOTAL
    // appear twice and are told apart by 5 or 6.
    EXPECT_EQ(
        summary.out,
        "conformation\tcount\tpercent\tsize\n"
        "ENVELOPE\t0\t0\t5\nFLAT\t1\t100\t5\nTWIST\t0\t0\t5\nUNANALYSED\t0\t0\t5\n"
        "UNDEFINIED\t0\t0\t5\nTOTAL\t1\t100\t5\n"
        "BOAT\t0\t0\t6\nCHAIR\t0\t0\t6\nFLAT\t1\t100\t6\nHALF CHAIR\t0\t0\t6\n"
        "TWISTED BOAT\t0\t0\t6\nUNANALYSED\t0\t0\t6\nUNDEFINIED\t0\t0\t6\nTOTAL\t1\t100\t6\n");
    // The ring type is an array here because two types were searched, and the closing total of 2
    // spans both, unlike the TSV totals of 1 each.
    const Run_result json = run_ringconf({"-d", trp, "-f", "json", "-s"});
    EXPECT_NE(json.out.find("\"ring_type\": [\"cyclopentane\", \"cyclohexane\"]"),
              std::string::npos);
    EXPECT_NE(json.out.find("\"cyclohexane\": {\"counts\": {\"BOAT\": 0"), std::string::npos);
    EXPECT_NE(json.out.find("\"total\": 2}}"), std::string::npos);
}

TEST(Every_size, EveryInputGivesARow) {
    Temp_dir dir;
    // Two atoms cannot close a ring, so the file has a residue to search but nothing to find:
    // no_ring, not no_residue.
    const std::string alanine = dir.write(
        "ala.pdb",
        "ATOM      1  N   ALA A   1       0.000   0.000   0.000  1.00  0.00           N\n"
        "ATOM      2  CA  ALA A   1       1.458   0.000   0.000  1.00  0.00           C\n");
    // Lines of nothing but blanks count as an empty file, apart from text that is no structure.
    const std::string empty = dir.write("empty.pdb", "\n  \n");
    const std::string text = dir.write("notes.pdb", "some notes\nof no structure\n");
    // The atoms form a regular hexagon of radius 1.39: 0.695 is half of that and 1.204 is 1.39
    // times the sine of 60 degrees. All z are 0, hence FLAT.
    const std::string cif = dir.write(
        "nodata.cif",
        "loop_\n_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n"
        "_atom_site.label_atom_id\n_atom_site.label_comp_id\n_atom_site.label_asym_id\n"
        "_atom_site.label_seq_id\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n_atom_site.Cartn_z\n"
        "HETATM 1 C C1 BEN A 1 1.390 0.000 0.000\nHETATM 2 C C2 BEN A 1 0.695 1.204 0.000\n"
        "HETATM 3 C C3 BEN A 1 -0.695 1.204 0.000\nHETATM 4 C C4 BEN A 1 -1.390 0.000 0.000\n"
        "HETATM 5 C C5 BEN A 1 -0.695 -1.204 0.000\nHETATM 6 C C6 BEN A 1 0.695 -1.204 0.000\n");
    // A tag before any atom record: mmCIF too.
    const std::string late = dir.write("late.cif", "HEADER    BENZENE\n" + read_file(cif));
    const Run_result tsv = run_ringconf({"-d", "-f", "tsv", alanine, empty, text, cif, late});
    const std::vector<Row> rows = rows_of(tsv.out);
    // One row per input, in the order of the arguments, which the indices below depend on. ASSERT
    // stops the test before a missing row is read.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][1] + "|" + rows[0][14], "no_ring|no ring found");
    EXPECT_EQ(rows[1][1] + "|" + rows[1][14], "no_residue|empty file");
    EXPECT_EQ(rows[2][1] + "|" + rows[2][14], "no_residue|not a PDB or mmCIF file");
    // mmCIF without a data_ line, by its content.
    EXPECT_EQ(rows[3][0] + "|" + rows[3][1] + "|" + rows[3][8] + "|" + rows[3][17],
              cif + "|ok|FLAT|6");
    EXPECT_EQ(rows[4][0] + "|" + rows[4][1] + "|" + rows[4][8], late + "|ok|FLAT");
    // The three inputs without a ring have a message each; the two mmCIF files are read without
    // one.
    EXPECT_EQ(tsv.err, alanine + ": no ring found\n" + empty + ": empty file\n" + text +
                           ": not a PDB or mmCIF file\n");

    // In text: the message only (the file was read; it holds no ring).
    const Run_result plain = run_ringconf({"-d", alanine, "-l"});
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(plain.err, alanine + ": no ring found\n");
}

TEST(Every_size, MessagesNameMissingAtomsAndUnknownElements) {
    Temp_dir dir;
    const std::string nag = source_dir() + "/examples/pdb/7ddo_NAG_A902.pdb";
    // A misspelt name: the message names the atoms the list wants.
    const std::string names = dir.write("names.txt", "NAG C1 C2 C3 C4 C5 OX5\n");
    const Run_result listed = run_ringconf({"--cyclohexane", "-e", "-n", names, nag});
    EXPECT_EQ(listed.err, nag + " A/NAG 902: missing ring atoms OX5\n");
    // Without -e the text goes into the message column and names neither file nor residue.
    const Run_result ligand = run_ringconf({"--cyclohexane", "-n", names, nag, "-f", "tsv"});
    EXPECT_EQ(rows_of(ligand.out).at(0)[14], "missing ring atoms OX5");
    // The default text report keeps its message.
    const Run_result plain = run_ringconf({"--cyclohexane", "-n", names, nag});
    EXPECT_EQ(plain.err, "Not all atoms were found!\n");

    // Atoms whose element cannot be told: one note per file.
    const std::string odd = dir.write(
        "odd.pdb", std::string(benzene_pdb) +
                       "HETATM    7  XX1 BEN A   1       3.000   0.000   0.000  1.00  0.00\n"
                       "HETATM    8  XX2 BEN A   1       4.000   0.000   0.000  1.00  0.00\n"
                       "HETATM    9 ZN   ZN  A   2       9.000   0.000   0.000  1.00  0.00\n");
    const Run_result noted = run_ringconf({"-d", odd, "-l"});
    EXPECT_EQ(noted.out, "odd.pdb A/BEN 1 [C1 C2 C3 C4 C5 C6]: FLAT\n");
    EXPECT_EQ(noted.err,
              odd + ": 2 atoms of unknown element left out of ring detection (first: BEN XX1)\n");
}

// The README's first example is what the tool prints.
TEST(Every_size, ReadmeFirstExample) {
    const std::string readme = read_file(source_dir() + "/README.md");
    const std::string command = "$ ../build/ringconf -d entries/1hpv.pdb -l | head -4\n";
    const std::size_t at = readme.find(command);
    // Stops here if the README no longer has this exact command, since npos would make the offsets
    // below meaningless.
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = at + command.size();
    // The expected output is what stands between the command line and the closing fence of the
    // code block.
    const std::string shown = readme.substr(from, readme.find("```", from) - from);
    // The path in the command is relative, so the tool is started in the examples folder, as the
    // README has it.
    const Run_result run =
        run_ringconf({"-d", "entries/1hpv.pdb", "-l"}, source_dir() + "/examples");
    std::string first;
    std::istringstream lines(run.out);
    std::string line;
    // Does the work of head -4. k is tested before getline, so no fifth line is read, and shorter
    // output ends the loop early.
    for (int k = 0; k < 4 && std::getline(lines, line); ++k) first += line + "\n";
    EXPECT_EQ(first, shown);
}

}  // namespace
