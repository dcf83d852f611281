// The example runs shipped in examples/, compared byte for byte with the
// outputs kept in tests/e2e/expected/. Each run is made from examples/ (its
// input lists hold paths relative to that folder) with argv[0] "ringconf".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using testing_support::read_file;
using testing_support::run_program;
using testing_support::run_ringconf;
using testing_support::run_ringconf_combined;
using testing_support::source_dir;

std::string examples_dir() { return source_dir() + "/examples"; }

std::string expected(const std::string& ring, const std::string& stream) {
    return read_file(source_dir() + "/tests/e2e/expected/" + ring + "." + stream);
}

std::vector<std::string> example_args(const std::string& ring) {
    return {"--" + ring, "-i", "inputs_" + ring + ".txt", "-n", "names_" + ring + ".txt"};
}

class Example_run : public ::testing::TestWithParam<std::string> {};

// Separate streams: the report and the "ommited" lines on standard output,
// the reasons for the omitted files on standard error, status 0 although
// some files were omitted.
TEST_P(Example_run, StreamsAndStatusMatchTheKeptOutput) {
    const std::string ring = GetParam();
    const auto run = run_ringconf(example_args(ring), examples_dir());
    EXPECT_EQ(run.out, expected(ring, "stdout"));
    EXPECT_EQ(run.err, expected(ring, "stderr"));
    EXPECT_EQ(run.status, 0);
}

// One pipe for both streams, as `>log 2>&1` gives: each reason comes right
// before the "ommited" line of its file, and all of them before the report.
TEST_P(Example_run, CombinedOutputKeepsEachMessageNextToItsFile) {
    const std::string ring = GetParam();
    const auto run = run_ringconf_combined(example_args(ring), examples_dir());
    EXPECT_EQ(run.combined, expected(ring, "combined"));
    EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(RingTypes, Example_run,
                         ::testing::Values("benzene", "cyclohexane", "cyclopentane"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The README's recipe for cutting one residue out of a full entry: applied to
// the entry that the benzene run rejects, it gives exactly the records of the
// shipped residue file, and that file is then classified.
TEST(ExampleRecipe, ExtractingTheLigandFromAFullEntryMakesItUsable) {
    const testing_support::Temp_dir dir;
    const std::string ligand = dir.file("PH8_A11.pdb");
    const std::string recipe =
        "awk '/^ENDMDL/ {exit} /^(ATOM  |HETATM)/ && substr($0,18,3)==\"PH8\" && "
        "substr($0,22,1)==\"A\" && substr($0,23,4)+0==11' pdb/2n0n_M1.pdb > '" +
        ligand + "'";
    const auto cut = run_program("/bin/sh", "sh", {"-c", recipe}, examples_dir(), false);
    ASSERT_EQ(cut.status, 0) << cut.err;
    EXPECT_EQ(read_file(ligand), read_file(examples_dir() + "/pdb/2n0n_PH8_A11.pdb"));

    const std::string list = dir.write("inputs.txt", ligand + "\n");
    const auto run = run_ringconf({"--benzene", "-l", "-i", list, "-n", "names_benzene.txt"},
                                  examples_dir());
    EXPECT_EQ(run.out, "PH8_A11.pdb: FLAT\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

}  // namespace
