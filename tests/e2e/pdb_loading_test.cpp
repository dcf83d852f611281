// Loading the PDB files of a run: which lines are records, the messages for
// unusable files, and that the run always goes on with the next file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

using testing_support::Run_result;
using testing_support::run_ringconf;
using testing_support::run_ringconf_combined;
using testing_support::Temp_dir;

namespace {

// The six records of a flat ring of ligand BEN, without line ends.
const std::vector<std::string> ring = {
    "HETATM    1  C1  BEN A   1       1.390   0.000   0.000  1.00  0.00           C  ",
    "HETATM    2  C2  BEN A   1       0.695   1.204   0.000  1.00  0.00           C  ",
    "HETATM    3  C3  BEN A   1      -0.695   1.204   0.000  1.00  0.00           C  ",
    "HETATM    4  C4  BEN A   1      -1.390   0.000   0.000  1.00  0.00           C  ",
    "HETATM    5  C5  BEN A   1      -0.695  -1.204   0.000  1.00  0.00           C  ",
    "HETATM    6  C6  BEN A   1       0.695  -1.204   0.000  1.00  0.00           C  ",
};

std::string ring_lines(const std::string& line_end = "\n") {
    std::string text;
    for (const std::string& record : ring) text += record + line_end;
    return text;
}

// The run of one input list in a folder holding the name list.
struct Loading_run {
    Temp_dir dir;
    std::string names = dir.write("names.txt", "BEN C1 C2 C3 C4 C5 C6\n");

    Run_result run(const std::string& list_content, bool combined = false) const {
        const std::string list = dir.write("list.txt", list_content);
        const std::vector<std::string> args = {"-i", list, "-n", names, "--benzene", "-l"};
        return combined ? run_ringconf_combined(args) : run_ringconf(args);
    }
};

struct Case {
    const char* name;
    std::string content;
    std::string out;  // before the list line or omitted line of the file
    std::string err;
    bool kept;
};

// Runs each file alone, then all of them in one list behind a file that
// cannot be opened and before a good one: nothing stops the run.
void expect_files(const std::vector<Case>& cases) {
    Loading_run run;
    std::string list;
    std::string out = ": ommited\n";
    std::string err = "Could not open file ...\n";
    std::string kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = run.dir.write(std::string(c.name) + ".pdb", c.content);
        const Run_result alone = run.run(path + "\n");
        const std::string file_line = std::string(c.name) + ".pdb: FLAT\n";
        EXPECT_EQ(alone.out, c.out + (c.kept ? file_line : path + ": ommited\n"));
        EXPECT_EQ(alone.err, c.err);
        EXPECT_EQ(alone.status, 0);
        list += path + "\n";
        out += c.out + (c.kept ? "" : path + ": ommited\n");
        err += c.err;
        if (c.kept) kept += file_line;
    }
    const std::string good = run.dir.write("good.pdb", ring_lines());
    const Run_result all = run.run("\n" + list + good + "\n");
    EXPECT_EQ(all.out, out + kept + "good.pdb: FLAT\n");
    EXPECT_EQ(all.err, err);
    EXPECT_EQ(all.status, 0);
}

TEST(Pdb_loading, OnlyAtomAndHetatmInTheFirstColumnsAreRecords) {
    // Each lookalike carries a ring atom name: taken as a record, it would
    // fill its position a second time.
    std::string header;
    for (int i = 0; i < 10; ++i) header += "REMARK   1 HEADER LINE\n";
    const std::string lookalikes =
        "ATOMS     1  C1  BEN A   1       1.390   0.000   0.000  1.00  0.00           C  \n"
        "atom      1  C1  BEN A   1       1.390   0.000   0.000  1.00  0.00           C  \n"
        "hetatm    1  C1  BEN A   1       1.390   0.000   0.000  1.00  0.00           C  \n"
        " ATOM     1  C1  BEN A   1       1.390   0.000   0.000  1.00  0.00           C  \n"
        "ATOM\n"
        "HETAT\n";
    expect_files({
        {"recognition", header + ring_lines() + lookalikes + "TER\nEND\n", "", "", true},
        // Records of exactly six characters are handed on and reported with
        // their physical line number, the header lines counted.
        {"six_characters", header + ring[0] + "\nATOM  \n" + ring_lines().substr(81) + "HETATM\n",
         "The line number 12 is too short!\nThe line number 18 is too short!\n", "", true},
        // A second model's records land in the same list.
        {"two_models",
         "MODEL        1\n" + ring_lines() + "ENDMDL\nMODEL        2\n" + ring_lines() + "ENDMDL\n",
         "", "C1 atom found twice!\n", false},
    });
}

TEST(Pdb_loading, UnusualFilesAreOmittedOrReadAsTheyStand) {
    const std::string long_tail(4 * 1024 * 1024, 'x');
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
    std::string crlf = ring_lines("\r\n");
    // 52 characters: a record only because the carriage return stays in it.
    const std::string cut_c6 = ring[5].substr(0, 52);
    crlf.replace(crlf.size() - 82, 82, cut_c6 + "\r\n");
    std::string nul_name = ring_lines();
    nul_name[nul_name.size() - 81 + 14] = '\0';  // C6 becomes C<NUL>
    expect_files({
        {"empty", "", "", "Not all atoms were found!\n", false},
        {"binary", binary, "", "Not all atoms were found!\n", false},
        // NUL bytes belong to their line: they neither end it nor the file.
        {"nul_header", std::string("\0\0\0\0\n", 5) + ring_lines(), "", "", true},
        {"nul_in_name", nul_name, "", "Not all atoms were found!\n", false},
        {"no_final_newline", ring_lines().substr(0, ring_lines().size() - 1), "", "", true},
        {"crlf", crlf, "", "", true},
        // A line of several megabytes, before the records and inside one.
        {"long_lines",
         "REMARK " + long_tail + "\n" + ring[0] + "\n" + ring[1] + long_tail + "\n" +
             ring_lines().substr(2 * 81),
         "", "", true},
        {"one_long_line", long_tail, "", "Not all atoms were found!\n", false},
    });
}

TEST(Pdb_loading, PathsThatCannotBeOpened) {
    Loading_run run;
    const std::string missing = run.dir.file("missing.pdb");
    const std::string folder = run.dir.make_dir("folder");
    const std::string good = run.dir.write("good.pdb", ring_lines());
    // A NUL byte cannot be part of a file name: the line does not name good.pdb.
    const std::string nul = good + std::string(1, '\0') + "x";
    const Run_result result =
        run.run(missing + "\n" + folder + "\n" + good + "\n" + folder + "/\n" + nul + "\n");
    EXPECT_EQ(result.out, missing + ": ommited\n" + folder + ": ommited\n" + folder +
                              "/: ommited\n" + nul + ": ommited\ngood.pdb: FLAT\n");
    EXPECT_EQ(result.err, "Could not open file " + missing + "...\nCould not open file " + folder +
                              "...\nCould not open file " + folder + "/...\nCould not open file " +
                              nul + "...\n");
    EXPECT_EQ(result.status, 0);
}

TEST(Pdb_loading, OmittedLinesInOneStreamWithTheMessages) {
    // The omitted line is written without a flush, but standard error is
    // tied to standard output: every message on standard error first pushes
    // out what standard output holds. One pipe therefore shows all lines in
    // the order they were written.
    Loading_run run;
    const std::string missing = run.dir.file("missing.pdb");
    const std::string good = run.dir.write("good.pdb", ring_lines());
    const std::string protein = run.dir.write(
        "protein.pdb",
        "ATOM      1  N   ALA A   1       1.000   1.000   1.000  1.00  0.00           N  \n" +
            ring_lines());
    const std::string partial = run.dir.write("partial.pdb", ring[0] + "\nATOM  \n");
    const std::string twice = run.dir.write("twice.pdb", ring_lines() + ring_lines());
    const Run_result result = run.run(
        missing + "\n" + good + "\n" + protein + "\n" + partial + "\n" + twice + "\n", true);
    EXPECT_EQ(result.combined, "Could not open file " + missing + "...\n" + missing +
                                   ": ommited\n"
                                   "Ligand not recognized!\n" +
                                   protein +
                                   ": ommited\n"
                                   "The line number 2 is too short!\n"
                                   "Not all atoms were found!\n" +
                                   partial +
                                   ": ommited\n"
                                   "C1 atom found twice!\n" +
                                   twice + ": ommited\ngood.pdb: FLAT\n");
    EXPECT_EQ(result.status, 0);
}

}  // namespace
