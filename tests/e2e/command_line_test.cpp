// The command line, the input list and the run loop, seen from outside:
// exact standard output, standard error and exit status of the program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/fixtures.h"

using testing_support::run_program;
using testing_support::Run_result;
using testing_support::run_ringconf;
using testing_support::Temp_dir;
using testing_support::usage_text;

namespace {

using Args = std::vector<std::string>;

using testing_support::benzene_pdb;

// Expected output when no report option is given, and for -a and --all. It is the list part, a
// blank line, then exactly the text of summary_only, so a change to the summary must be made in
// both constants.
const char* const full_report =
    "ben.pdb: FLAT\n"
    "\n"
    "SUMMARY\n"
    "-------\n"
    "FLAT:         1 (100%)\n"
    "UNANALYSED:   0 (0%)\n"
    "UNDEFINIED:   0 (0%)\n"
    "TOTAL:        1\n";

// With -s the summary starts at the first byte: the blank line in full_report separates the two
// parts and is printed only when both are.
const char* const summary_only =
    "SUMMARY\n"
    "-------\n"
    "FLAT:         1 (100%)\n"
    "UNANALYSED:   0 (0%)\n"
    "UNDEFINIED:   0 (0%)\n"
    "TOTAL:        1\n";

// One benzene file, a name list for it and an input list naming the file.
struct Benzene_run {
    // Must stay the first member. Members are initialised in declaration order, and the three
    // below write their files into this directory.
    Temp_dir dir;
    // The list hands this path to the program, but the report shows only its last component,
    // ben.pdb.
    std::string pdb = dir.write("ben.pdb", benzene_pdb);
    std::string names = dir.write("names.txt", "BEN C1 C2 C3 C4 C5 C6\n");
    // Uses pdb, so it has to be declared after it.
    std::string list = dir.write("list.txt", pdb + "\n");
};

// Expected standard output of a rejected command line: the message, one blank line, then the usage
// text.
std::string error_output(const std::string& message) {
    return message + "\n\n" + usage_text();
}

// Runs the program once and checks all three results of a rejected command line. The message and
// usage text go to standard output, while standard error holds only what the option parser
// printed, so the default diagnostic demands that it stay empty.
void expect_command_line_error(const Args& args, const std::string& message,
                               const std::string& diagnostic = "") {
    // The callers loop over tables, so the trace is what tells which argument list failed.
    SCOPED_TRACE(::testing::PrintToString(args));
    const Run_result result = run_ringconf(args);
    EXPECT_EQ(result.out, error_output(message));
    EXPECT_EQ(result.err, diagnostic);
    EXPECT_EQ(result.status, 1);
}

TEST(Command_line, NoArgumentsAsksForTheRequiredOnes) {
    expect_command_line_error({}, "Some required arguments are missing!");
}

TEST(Command_line, UsageTextNamesTheProgramAsStarted) {
    // The executable to start and the name it is given are passed separately. The expected text
    // contains the given name, which shows that the usage text does not use a fixed one.
    const Run_result result =
        run_program(testing_support::ringconf_binary(), "./bin/ringconf", {"-h"}, "", false);
    EXPECT_EQ(result.out, usage_text("./bin/ringconf"));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

TEST(Command_line, HelpEndsTheRunAtOnce) {
    const Benzene_run run;
    // Long options may be shortened to any unambiguous prefix, hence --he. Before -h, both
    // complete and incomplete command lines are tried, and each must give the same output and
    // status 0.
    const std::vector<Args> cases = {
        {"-h"},
        {"--help"},
        {"--he"},
        {"-i", run.list, "-n", run.names, "--benzene", "-h"},
        {"--benzene", "-l", "--help", "-i", run.list, "-n", run.names},
        // Options behind -h are never looked at, not even broken ones.
        {"-h", "-x"},
        {"-h", "-l", "-l", "--benzene", "--benzene"},
        {"-h", "-i"},
        // Missing arguments are found only at the end of the options.
        {"-n", run.names, "-l", "-i", "", "-h"},
    };
    for (const Args& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Run_result result = run_ringconf(args);
        EXPECT_EQ(result.out, usage_text());
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

TEST(Command_line, ValidationMessages) {
    const Benzene_run run;
    const std::string single_type = "Single and valid molecule type is required!";
    const std::string one_report = "Only one of -l/-s/-a options can be specified!";
    const std::string missing = "Some required arguments are missing!";
    const Args valid = {"-i", run.list, "-n", run.names};
    // Appends to a fresh copy of the complete input options, so each case built this way has its
    // files in place and differs only in the type and report options.
    const auto with = [&valid](Args extra) {
        Args args = valid;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    // Repeating an option counts like combining two different ones: --benzene twice fails as
    // --benzene with --cyclohexane does, and -l twice as -l with -s. Having no type at all is
    // reported as a missing argument, not as a type error. An empty value for -i is treated like
    // no -i.
    const struct {
        Args args;
        std::string message;
    } cases[] = {
        {with({"--benzene", "--cyclohexane"}), single_type},
        {with({"--benzene", "--benzene"}), single_type},
        {with({"--cyclopentane", "--cyclohex"}), single_type},
        {with({"--benzene", "-l", "-s"}), one_report},
        {with({"--benzene", "-s", "-a"}), one_report},
        {with({"--benzene", "-l", "-l"}), one_report},
        {with({"--benzene", "--all", "--list"}), one_report},
        {{"-i", "", "-n", run.names, "--benzene"}, missing},
        {{"--input_list=", "-n", run.names, "--benzene"}, missing},
        {valid, missing},
        {{"-n", run.names, "--benzene"}, missing},
        {{"--benzene"}, missing},
        // Errors are found in command-line order, so -h comes too late.
        {with({"--benzene", "--benzene", "-h"}), single_type},
        {with({"-l", "-l", "-h", "--benzene"}), one_report},
    };
    for (const auto& c : cases) expect_command_line_error(c.args, c.message);
}

TEST(Command_line, ParserDiagnosticsComeBeforeTerminating) {
    const Benzene_run run;
    // The diagnostics are in the wording of the GNU getopt_long function and begin with the name
    // the program was started under. --cyclo fits two options and is refused, whereas --cyclohex
    // in the test above fits one and is accepted.
    const struct {
        Args args;
        std::string diagnostic;
    } cases[] = {
        {{"--benzene", "-i", run.list, "-n", run.names, "-x"}, "ringconf: invalid option -- 'x'\n"},
        {{"--bogus", "--benzene", "-i", run.list, "-n", run.names},
         "ringconf: unrecognized option '--bogus'\n"},
        {{"--cyclo", "-i", run.list, "-n", run.names},
         "ringconf: option '--cyclo' is ambiguous; possibilities: '--cyclohexane' "
         "'--cyclopentane'\n"},
        {{"--benzene", "-n", run.names, "-i"}, "ringconf: option requires an argument -- 'i'\n"},
        {{"--benzene", "-i", run.list, "--name_list"},
         "ringconf: option '--name_list' requires an argument\n"},
        {{"--help=yes"}, "ringconf: option '--help' doesn't allow an argument\n"},
        // The error wins over a later -h.
        {{"-x", "-h"}, "ringconf: invalid option -- 'x'\n"},
    };
    for (const auto& c : cases) expect_command_line_error(c.args, "Terminating...", c.diagnostic);
}

TEST(Command_line, AllSpellingsOfTheOptionsGiveTheSameRun) {
    const Benzene_run run;
    // Each entry must reproduce the full report with nothing on standard error. In the replacement
    // case this also shows that missing.txt is never opened: only the last values are used, after
    // all options have been read.
    const std::vector<Args> cases = {
        {"-i", run.list, "-n", run.names, "--benzene"},
        {"--benzene", "--input_list", run.list, "--name_list", run.names},
        {"-i" + run.list, "-n" + run.names, "--benzene"},
        {"--input_list=" + run.list, "--name_list=" + run.names, "--benzene"},
        {"--inp=" + run.list, "--na=" + run.names, "--ben"},
        {"-a", "-i", run.list, "-n", run.names, "--benzene"},
        {"--all", "-i", run.list, "-n", run.names, "--benzene"},
        // A later -i or -n replaces an earlier one.
        {"-i", run.dir.file("missing.txt"), "-n", "", "-i", run.list, "-n", run.names, "--benzene"},
        // Words that are not options are ignored wherever they stand.
        {"first", "-i", run.list, "middle", "-n", run.names, "--benzene", "last"},
    };
    for (const Args& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Run_result result = run_ringconf(args);
        EXPECT_EQ(result.out, full_report);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

TEST(Command_line, ReportOptionsSelectTheParts) {
    const Benzene_run run;
    const struct {
        Args report;
        std::string out;
    } cases[] = {
        {{"-l"}, "ben.pdb: FLAT\n"},
        {{"--li"}, "ben.pdb: FLAT\n"},
        {{"-s"}, summary_only},
        {{"--summary"}, summary_only},
    };
    // The report option is appended last to an otherwise complete command line, so only the
    // printed parts can differ between cases.
    for (const auto& c : cases) {
        Args args = {"--benzene", "-i", run.list, "-n", run.names};
        args.insert(args.end(), c.report.begin(), c.report.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        const Run_result result = run_ringconf(args);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

TEST(Command_line, RingTypeSelectsTheAnalyser) {
    // The flat ring is FLAT for both six-membered analysers; a cyclohexane
    // run registers the cyclohexane names, which the summary shows.
    const Benzene_run run;
    // One molecule gives FLAT 1 of 1, or 100%, and the other names are still printed with 0.
    // Counts start in the same column as in the benzene summary, because the padding already fits
    // TWISTED BOAT, the longest name.
    const Run_result result =
        run_ringconf({"--cyclohexane", "-s", "-i", run.list, "-n", run.names});
    EXPECT_EQ(result.out,
              "SUMMARY\n"
              "-------\n"
              "BOAT:         0 (0%)\n"
              "CHAIR:        0 (0%)\n"
              "FLAT:         1 (100%)\n"
              "HALF CHAIR:   0 (0%)\n"
              "TWISTED BOAT: 0 (0%)\n"
              "UNANALYSED:   0 (0%)\n"
              "UNDEFINIED:   0 (0%)\n"
              "TOTAL:        1\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

TEST(Command_line, MissingNameListOptionStopsBeforeAnyOutput) {
    const Benzene_run run;
    // Leaving out -n passes the option checks, unlike leaving out -i, and fails only when the name
    // list is opened. That is why the error is on standard error and no usage text appears.
    const Run_result result = run_ringconf({"-i", run.list, "--benzene"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Could not open file ...\n");
    EXPECT_EQ(result.status, 1);
}

TEST(Input_list, ThatCannotBeOpenedEndsTheRun) {
    const Benzene_run run;
    const std::string missing = run.dir.file("no such list.txt");
    // Linux lets a directory be opened for reading and fails only when it is read, so a folder is
    // a separate case from a path that does not exist.
    const std::string folder = run.dir.make_dir("folder");
    for (const std::string& list : {missing, folder}) {
        SCOPED_TRACE(list);
        const Run_result result = run_ringconf({"-i", list, "-n", run.names, "--benzene"});
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Error while opening file " + list + "\n");
        EXPECT_EQ(result.status, 1);
    }
}

TEST(Input_list, UnusableNameListIsReportedFirst) {
    const Benzene_run run;
    const std::string missing = run.dir.file("missing.txt");
    // Both options get the same unusable path, so the wording alone tells which was opened first:
    // "Could not open file" belongs to the name list, "Error while opening file" to the input
    // list.
    const Run_result result = run_ringconf({"-i", missing, "-n", missing, "--benzene"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Could not open file " + missing + "...\n");
    EXPECT_EQ(result.status, 1);
}

TEST(Input_list, EmptyListDetectsNoMolecules) {
    const Benzene_run run;
    const std::string empty = run.dir.write("empty.txt", "");
    const Run_result result = run_ringconf({"-i", empty, "-n", run.names, "--benzene"});
    // The list part is empty, the separating blank line remains, and the message takes the place
    // of the summary.
    EXPECT_EQ(result.out, "\nNo molecules detected!\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

TEST(Input_list, EveryLineIsAPathTakenVerbatim) {
    const Benzene_run run;
    // A newline ends a path and does not begin another: "ben.pdb\n\n" holds two paths, ben.pdb and
    // an empty one, not three. Reports need not follow the order of the list, as that case prints
    // the empty path first.
    const struct {
        const char* name;
        std::string content;
        std::string out;
        std::string err;
    } cases[] = {
        // Relative paths are opened from the working directory; a path given
        // twice is processed twice; the last line needs no newline.
        {"repeated", "ben.pdb\nben.pdb", "ben.pdb: FLAT\nben.pdb: FLAT\n", ""},
        // A final empty line is one more, empty, path.
        {"empty last line", "ben.pdb\n\n", ": ommited\nben.pdb: FLAT\n",
         "Could not open file ...\n"},
        // Nothing is trimmed: blanks and carriage returns stay in the path.
        {"crlf", "ben.pdb\r\nben.pdb\r\n", "ben.pdb\r: ommited\nben.pdb\r: ommited\n",
         "Could not open file ben.pdb\r...\nCould not open file ben.pdb\r...\n"},
        {"blanks", " ben.pdb\nben.pdb \n", " ben.pdb: ommited\nben.pdb : ommited\n",
         "Could not open file  ben.pdb...\nCould not open file ben.pdb ...\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string list = run.dir.write("relative.txt", c.content);
        // The last argument is the working directory, against which relative.txt, names.txt and
        // the listed ben.pdb are all resolved. With -l the expected output needs no summary.
        const Run_result result = run_ringconf(
            {"-i", "relative.txt", "-n", "names.txt", "--benzene", "-l"}, run.dir.path());
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        // A file that cannot be opened is omitted and reported, but does not make the run fail.
        EXPECT_EQ(result.status, 0);
    }
}

TEST(Input_list, RunWithEveryFileOmittedStillSucceeds) {
    const Benzene_run run;
    // Overwrites the list made by Benzene_run. The content is one path consisting of a lone
    // carriage return, which cannot be opened.
    const std::string list = run.dir.write("list.txt", "\r\n");
    const Run_result result = run_ringconf({"-i", list, "-n", run.names, "--benzene"});
    // Omitted files do not count as molecules: one path was listed, yet the summary gives way to
    // the same message as for an empty list.
    EXPECT_EQ(result.out, "\r: ommited\n\nNo molecules detected!\n");
    EXPECT_EQ(result.err, "Could not open file \r...\n");
    EXPECT_EQ(result.status, 0);
}

}  // namespace
