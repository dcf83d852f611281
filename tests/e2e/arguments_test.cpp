// Structure files and folders named on the command line, the input list
// from standard input, and list lines with CR LF ends or blank: read in
// every invocation but the plain one, whose words stay ignored and whose
// lines stay verbatim.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

using testing_support::benzene_pdb;
using testing_support::ringconf_binary;
using testing_support::run_program;
using testing_support::Run_result;
using testing_support::run_ringconf;
using testing_support::source_dir;
using testing_support::Temp_dir;
using testing_support::usage_text;

namespace {

using Args = std::vector<std::string>;

// The first column of every row of a TSV table.
std::vector<std::string> files_of(const std::string& tsv) {
    std::vector<std::string> files;
    std::size_t at = tsv.find('\n');
    while (at != std::string::npos && at + 1 < tsv.size()) {
        const std::size_t end = tsv.find('\n', at + 1);
        const std::string row = tsv.substr(at + 1, end - at - 1);
        files.push_back(row.substr(0, row.find('\t')));
        at = end;
    }
    return files;
}

const std::string names_line = "BEN C1 C2 C3 C4 C5 C6\n";

TEST(Arguments, FilesAndFoldersStandInForTheInputList) {
    Temp_dir dir;
    dir.make_dir("tree");
    dir.make_dir("tree/b");
    dir.make_dir("tree/.hidden");
    const std::string a = dir.write("tree/a.PDB", benzene_pdb);
    const std::string c = dir.write("tree/b/c.ent", benzene_pdb);
    dir.write("tree/b/notes.txt", "not a structure\n");
    dir.write("tree/.hidden/h.pdb", benzene_pdb);
    dir.write("tree/.h.pdb", benzene_pdb);
    // A link to a folder is not followed (it could lead back up the tree).
    ASSERT_EQ(::symlink(dir.file("tree/b").c_str(), dir.file("tree/link").c_str()), 0);
    const std::string one = dir.write("one.pdb", benzene_pdb);
    const std::string names = dir.write("names.txt", names_line);

    // Detection needs neither list; a folder gives its structure files in
    // path order, hidden entries, links to folders and other files passed
    // over.
    const Run_result found = run_ringconf({"-d", "-f", "tsv", one, dir.file("tree")});
    EXPECT_EQ(files_of(found.out), (std::vector<std::string>{one, a, c}));
    EXPECT_EQ(found.err, "");
    EXPECT_EQ(found.status, 0);

    // The default mode without -i reads the words too; a list's files come
    // first, then the words.
    const Run_result plain = run_ringconf({"--benzene", "-n", names, one, "-l"});
    EXPECT_EQ(plain.out, "one.pdb: FLAT\n");
    const std::string list = dir.write("list.txt", c + "\n");
    const Run_result both = run_ringconf({"--benzene", "-n", names, "-i", list, "-f", "tsv", one});
    EXPECT_EQ(files_of(both.out), (std::vector<std::string>{c, one}));

    // A word that is no file is a file that cannot be opened; a folder
    // without structure files says so.
    dir.make_dir("empty");
    const Run_result missing =
        run_ringconf({"-d", "-f", "tsv", dir.file("none.pdb"), dir.file("empty")});
    EXPECT_EQ(files_of(missing.out), (std::vector<std::string>{dir.file("none.pdb")}));
    EXPECT_NE(missing.out.find("\tcannot_open\t"), std::string::npos);
    EXPECT_EQ(missing.err, "Could not open file " + dir.file("none.pdb") + "...\n" +
                               dir.file("empty") +
                               ": no structure files (.pdb, .ent, .cif, .mmcif, plain or .gz) in "
                               "this folder\n");
}

TEST(Arguments, ThePlainInvocationIgnoresWordsAndKeepsItsLinesVerbatim) {
    Temp_dir dir;
    const std::string one = dir.write("one.pdb", benzene_pdb);
    const std::string names = dir.write("names.txt", names_line);
    const std::string crlf = dir.write("crlf.txt", one + "\r\n\n  \n" + one + "\r\n");

    // -i, one ring type, -j and --plot: words ignored, CR part of the path,
    // an empty line an empty path.
    const Run_result plain =
        run_ringconf({"--benzene", "-i", crlf, "-n", names, "-l", "-j", "2", one});
    EXPECT_EQ(plain.out, one + "\r: ommited\n: ommited\n  : ommited\n" + one + "\r: ommited\n");
    EXPECT_EQ(plain.err, "Could not open file " + one +
                             "\r...\nCould not open file ...\n"
                             "Could not open file   ...\nCould not open file " +
                             one + "\r...\n");
    // --order changes nothing of the plain report, so nothing here either.
    const Run_result ordered = run_ringconf(
        {"--benzene", "-i", crlf, "-n", names, "-l", "--order=positional", one});
    EXPECT_EQ(ordered.out, plain.out);
    EXPECT_EQ(ordered.err, plain.err);

    // Any option that changes the output: CR LF ends are line ends, blank
    // lines are skipped, and the words are read after the list.
    for (const Args& mode : {Args{"-e"}, Args{"-f", "tsv"}, Args{"-m", "rules"}, Args{"-d"}}) {
        Args args = {"--benzene", "-i", crlf, "-n", names, "-f", "tsv"};
        args.insert(args.end(), mode.begin(), mode.end());
        args.push_back(one);
        const Run_result r = run_ringconf(args);
        EXPECT_EQ(files_of(r.out), (std::vector<std::string>{one, one, one})) << mode[0];
        EXPECT_EQ(r.err, "") << mode[0];
    }
}

TEST(Arguments, InputListFromStandardInput) {
    Temp_dir dir;
    const std::string one = dir.write("one.pdb", benzene_pdb);
    const std::string names = dir.write("names.txt", names_line);
    // The default mode: "-" is standard input, and a list file named "-"
    // is still there as ./-.
    const Run_result piped =
        run_program("/bin/sh", "sh",
                    {"-c", "printf '%s\\n' '" + one + "' | '" + ringconf_binary() +
                               "' --benzene -i - -n '" + names + "' -l"},
                    "", false);
    EXPECT_EQ(piped.out, "one.pdb: FLAT\n");
    EXPECT_EQ(piped.status, 0);
    dir.write("-", one + "\n");
    const Run_result named =
        run_ringconf({"--benzene", "-i", "./-", "-n", names, "-l"}, dir.path());
    EXPECT_EQ(named.out, "one.pdb: FLAT\n");
}

TEST(Arguments, CommandLineErrors) {
    Temp_dir dir;
    const std::string one = dir.write("one.pdb", benzene_pdb);
    const struct {
        Args args;
        std::string message;
    } cases[] = {
        {{"-e", "--benzene", one}, "-e needs a name list (-n); -d finds rings without one"},
        {{"-d"}, "Some required arguments are missing!"},
        {{"--benzene", "-n", "names.txt"}, "Some required arguments are missing!"},
        {{"-d", one, "--plot", dir.file("rings.png")},
         "The plot is an SVG picture: its file name must end in .svg"},
    };
    for (const auto& c : cases) {
        const Run_result r = run_ringconf(c.args);
        EXPECT_EQ(r.out, c.message + "\n\n" + usage_text());
        EXPECT_EQ(r.status, 1);
    }
    EXPECT_FALSE(std::ifstream(dir.file("rings.png")).good());
}

}  // namespace
