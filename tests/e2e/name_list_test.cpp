// The ligand atom-name list as the program reads it: messages with their
// line numbers on standard error, and which lines are taken.

#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/fixtures.h"

using testing_support::Run_result;
using testing_support::run_ringconf;
using testing_support::Temp_dir;

namespace {

using testing_support::benzene_pdb;

// A flat five-membered ring of ligand CPN.
const char* const pentane_pdb =
    "HETATM    1  C1  CPN A   1       1.300   0.000   0.000  1.00  0.00           C  \n"
    "HETATM    2  C2  CPN A   1       0.402   1.236   0.000  1.00  0.00           C  \n"
    "HETATM    3  C3  CPN A   1      -1.052   0.764   0.000  1.00  0.00           C  \n"
    "HETATM    4  C4  CPN A   1      -1.052  -0.764   0.000  1.00  0.00           C  \n"
    "HETATM    5  C5  CPN A   1       0.402  -1.236   0.000  1.00  0.00           C  \n";

// The program repeats the path given after -n, so this prefix matches only while the runs pass the
// bare name "names.txt" from inside the folder.
const std::string wrong_number = "names.txt: Wrong number of atom names on line nr. ";

std::string count_message(int line, int expected, int found) {
    return wrong_number + std::to_string(line) + " (expected " + std::to_string(expected) +
           ", was " + std::to_string(found) + "), entry ommited...\n";
}

// Expected for a line with nothing but white space, the empty line included; a line with a ligand
// name but no atoms is a count error instead.
std::string syntax_message(int line) {
    return "names.txt: Wrong syntax on line nr. " + std::to_string(line) + "...\n";
}

// `err` and `out` are the complete streams, compared for equality, so an extra message fails the
// case as surely as a missing one.
struct Case {
    const char* name;
    const char* ring_type;
    std::string names;
    std::string err;
    std::string out;
};

// Runs the one matching fixture file with the name list, from inside the
// fixture folder so that the messages show the path as typed.
void expect_run(const Case& c) {
    SCOPED_TRACE(c.name);
    Temp_dir dir;
    dir.write("ben.pdb", benzene_pdb);
    dir.write("cpn.pdb", pentane_pdb);
    // The ring type also picks the structure: --cyclopentane needs the five-membered CPN ring,
    // while --benzene and --cyclohexane share the six-membered BEN one.
    const bool five = std::string(c.ring_type) == "--cyclopentane";
    dir.write("list.txt", five ? "cpn.pdb\n" : "ben.pdb\n");
    dir.write("names.txt", c.names);
    const Run_result result =
        run_ringconf({"-i", "list.txt", "-n", "names.txt", c.ring_type, "-l"}, dir.path());
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, c.out);
    // Rejected name lines are only reported; they do not change the exit status.
    EXPECT_EQ(result.status, 0);
}

// A plain C string, so a case that joins it to another literal has to wrap one operand in
// std::string first.
const char* const six_names = "BEN C1 C2 C3 C4 C5 C6\n";

TEST(Name_list, BadLinesAreReportedWithTheirLineNumberAndSkipped) {
    const Case cases[] = {
        {"six-ring counts", "--benzene",
         "\n"
         " \t \v\f\r\n"
         "BEN C1 C2 C3 C4 C5\n"
         "BEN C1 C2 C3 C4 C5 C6 C7\n"
         "BEN\n"
         "BEN C1 C2 C3 C4 C5 C6\n"
         "\n",
         syntax_message(1) + syntax_message(2) + count_message(3, 6, 5) + count_message(4, 6, 7) +
             count_message(5, 6, 0) + syntax_message(7),
         "ben.pdb: FLAT\n"},
        {"cyclohexane expects six", "--cyclohexane",
         "BEN C1 C2 C3 C4 C5\n" + std::string(six_names), count_message(1, 6, 5),
         "ben.pdb: FLAT\n"},
        {"cyclopentane expects five", "--cyclopentane",
         "CPN C1 C2 C3 C4 C5 C6\nCPN C1 C2 C3 C4 C5\nCPN C1 C2 C3 C4\n",
         count_message(1, 5, 6) + count_message(3, 5, 4), "cpn.pdb: FLAT\n"},
    };
    for (const Case& c : cases) expect_run(c);
}

TEST(Name_list, AcceptedLinesInAnyLayout) {
    const Case cases[] = {
        // Any position accepts any variant's name for it, so a file may mix
        // the names of two lines.
        {"two variants mixed", "--benzene", "BEN C1 X2 C3 X4 C5 X6\nBEN Y1 C2 Y3 C4 Y5 C6\n", "",
         "ben.pdb: FLAT\n"},
        {"repeated line", "--benzene", std::string(six_names) + six_names, "", "ben.pdb: FLAT\n"},
        {"crlf line ends", "--benzene", "BEN C1 C2 C3 C4 C5 C6\r\n\r\n", syntax_message(2),
         "ben.pdb: FLAT\n"},
        {"other white space", "--benzene", "\t BEN\tC1\vC2\fC3  C4\rC5 C6 ", "", "ben.pdb: FLAT\n"},
        {"no final newline", "--benzene", "BEN C1 C2 C3 C4 C5 C6", "", "ben.pdb: FLAT\n"},
    };
    for (const Case& c : cases) expect_run(c);
}

// An empty list, a name in the wrong case and a list of rejected lines all end alike: the ligand
// is unknown, the file is omitted and the status is still 0. In the last case the count message
// comes first, as the list is read before the structure.
TEST(Name_list, WithoutTheLigandEveryFileIsOmitted) {
    const Case cases[] = {
        {"empty list", "--benzene", "", "Ligand not recognized!\n",
         "ben.pdb: ommited\n\nNo molecules detected!\n"},
        {"ligand names are case-sensitive", "--benzene", "ben C1 C2 C3 C4 C5 C6\n",
         "Ligand not recognized!\n", "ben.pdb: ommited\n\nNo molecules detected!\n"},
        {"only rejected lines", "--benzene", "BEN C1 C2 C3 C4 C5\n",
         count_message(1, 6, 5) + "Ligand not recognized!\n",
         "ben.pdb: ommited\n\nNo molecules detected!\n"},
    };
    for (Case c : cases) {
        // -l prints nothing for an empty run; the default flags show it.
        SCOPED_TRACE(c.name);
        Temp_dir dir;
        dir.write("ben.pdb", benzene_pdb);
        dir.write("list.txt", "ben.pdb\n");
        dir.write("names.txt", c.names);
        const Run_result result =
            run_ringconf({"-i", "list.txt", "-n", "names.txt", c.ring_type}, dir.path());
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.status, 0);
    }
}

// The input list and its structure are good, so the empty standard output shows that the run ended
// before reaching them. Status 1 sets this apart from a list that opens but holds nothing usable.
TEST(Name_list, ThatCannotBeOpenedEndsTheRunBeforeAnyFile) {
    Temp_dir dir;
    dir.write("ben.pdb", benzene_pdb);
    dir.write("list.txt", "ben.pdb\n");
    dir.make_dir("folder");
    for (const char* names : {"missing.txt", "folder", "folder/"}) {
        SCOPED_TRACE(names);
        const Run_result result =
            run_ringconf({"-i", "list.txt", "-n", names, "--benzene"}, dir.path());
        // The path comes back as typed, so "folder/" keeps its slash.
        EXPECT_EQ(result.err, "Could not open file " + std::string(names) + "...\n");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.status, 1);
    }
}

}  // namespace
