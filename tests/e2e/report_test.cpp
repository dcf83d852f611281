#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ring_fixtures.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using namespace ring_fixtures;
using testing_support::Run_result;
using testing_support::run_ringconf;
using testing_support::Temp_dir;

struct Fixture_file {
    std::string path;  // as written in the input list, relative to the folder
    std::vector<Position> ring;
};

// Writes one PDB file per entry (ligand "LIG", atoms C1..CN), the input list
// naming them in order and the name list, then runs ringconf in the folder.
Run_result run_report(const Temp_dir& dir, const std::string& type,
                      const std::vector<Fixture_file>& files,
                      const std::vector<std::string>& flags = {}) {
    const int size = type == "--cyclopentane" ? 5 : 6;
    std::string list;
    for (const Fixture_file& file : files) {
        dir.write(file.path, ring_records("LIG", file.ring) + "END\n");
        list += file.path + "\n";
    }
    dir.write("inputs.txt", list);
    dir.write("names.txt", names_line("LIG", size));
    std::vector<std::string> args = {type, "-i", "inputs.txt", "-n", "names.txt"};
    args.insert(args.end(), flags.begin(), flags.end());
    return run_ringconf(args, dir.path());
}

TEST(ReportE2e, CyclohexaneListAndFullSummary) {
    Temp_dir dir;
    // The fifth file lacks a ring atom and is omitted: it is not counted.
    std::vector<Position> five_atoms = chair();
    five_atoms.pop_back();
    const Run_result run = run_report(dir, "--cyclohexane",
                                      {{"flat.pdb", flat_six()},
                                       {"set/one/chair.pdb", chair()},
                                       {"set/two/chair.pdb", chair()},
                                       {"boat.pdb", boat()},
                                       {"short.pdb", five_atoms},
                                       {"half.pdb", half_chair()},
                                       {"twisted.pdb", twisted_boat()},
                                       {"other.pdb", undefined_six()}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "Not all atoms were found!\n");
    EXPECT_EQ(run.out,
              "short.pdb: ommited\n"
              "flat.pdb: FLAT\n"
              "chair.pdb: CHAIR\n"
              "chair.pdb: CHAIR\n"
              "boat.pdb: BOAT\n"
              "half.pdb: HALF CHAIR\n"
              "twisted.pdb: TWISTED BOAT\n"
              "other.pdb: UNDEFINIED\n"
              "\n"
              "SUMMARY\n"
              "-------\n"
              "BOAT:         1 (14.2857%)\n"
              "CHAIR:        2 (28.5714%)\n"
              "FLAT:         1 (14.2857%)\n"
              "HALF CHAIR:   1 (14.2857%)\n"
              "TWISTED BOAT: 1 (14.2857%)\n"
              "UNANALYSED:   0 (0%)\n"
              "UNDEFINIED:   1 (14.2857%)\n"
              "TOTAL:        7\n");
}

TEST(ReportE2e, CyclopentaneSummaryWithWholeAndFractionalShares) {
    Temp_dir dir;
    const Run_result run = run_report(dir, "--cyclopentane",
                                      {{"a.pdb", flat_five()},
                                       {"b.pdb", flat_five()},
                                       {"c.pdb", twist()},
                                       {"d.pdb", flat_five()},
                                       {"e.pdb", flat_five()},
                                       {"f.pdb", flat_five()}},
                                      {"-s"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "SUMMARY\n"
              "-------\n"
              "ENVELOPE:     0 (0%)\n"
              "FLAT:         5 (83.3333%)\n"
              "TWIST:        1 (16.6667%)\n"
              "UNANALYSED:   0 (0%)\n"
              "UNDEFINIED:   0 (0%)\n"
              "TOTAL:        6\n");

    Temp_dir all_one;
    const Run_result single =
        run_report(all_one, "--cyclopentane",
                   {{"e.pdb", envelope()}, {"u.pdb", undefined_five()}, {"e2.pdb", envelope()}},
                   {"--summary"});
    EXPECT_EQ(single.out,
              "SUMMARY\n"
              "-------\n"
              "ENVELOPE:     2 (66.6667%)\n"
              "FLAT:         0 (0%)\n"
              "TWIST:        0 (0%)\n"
              "UNANALYSED:   0 (0%)\n"
              "UNDEFINIED:   1 (33.3333%)\n"
              "TOTAL:        3\n");
}

TEST(ReportE2e, BenzeneFlagsSelectTheParts) {
    const std::vector<Fixture_file> files = {
        {"ring.pdb", flat_six()}, {"deep/er/ring.pdb", flat_six()}, {"x/bent.pdb", seat(0.2, 0)}};
    const std::string list = "ring.pdb: FLAT\nring.pdb: FLAT\nbent.pdb: UNDEFINIED\n";
    const std::string summary =
        "SUMMARY\n"
        "-------\n"
        "FLAT:         2 (66.6667%)\n"
        "UNANALYSED:   0 (0%)\n"
        "UNDEFINIED:   1 (33.3333%)\n"
        "TOTAL:        3\n";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, list + "\n" + summary},
        {{"-a"}, list + "\n" + summary},
        {{"-l"}, list},
        {{"--list"}, list},
        {{"-s"}, summary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.empty() ? "default" : c.first[0]);
        Temp_dir dir;
        const Run_result run = run_report(dir, "--benzene", files, c.first);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.second);
    }
}

TEST(ReportE2e, SharesAreComputedInSinglePrecision) {
    // 21 of 23 is 91.3043 in double precision, 91.3044 in single.
    std::vector<Fixture_file> files;
    for (int k = 0; k < 23; ++k) {
        files.push_back(
            {"r" + std::to_string(k) + ".pdb", k % 11 == 5 ? seat(0.2, 0) : flat_six()});
    }
    Temp_dir dir;
    const Run_result run = run_report(dir, "--benzene", files, {"-s"});
    EXPECT_EQ(run.out,
              "SUMMARY\n"
              "-------\n"
              "FLAT:         21 (91.3044%)\n"
              "UNANALYSED:   0 (0%)\n"
              "UNDEFINIED:   2 (8.69565%)\n"
              "TOTAL:        23\n");
}

TEST(ReportE2e, NoKeptMolecules) {
    const struct {
        std::vector<std::string> flags;
        bool omitted_file;
        const char* expected;
    } cases[] = {
        {{}, false, "\nNo molecules detected!\n"},
        {{"-l"}, false, ""},
        {{"-s"}, false, "No molecules detected!\n"},
        {{}, true, "gone.pdb: ommited\n\nNo molecules detected!\n"},
        {{"-l"}, true, "gone.pdb: ommited\n"},
        {{"-s"}, true, "gone.pdb: ommited\nNo molecules detected!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.flags.empty() ? std::string("default") : c.flags[0]) +
                     (c.omitted_file ? " with an omitted file" : " with an empty list"));
        Temp_dir dir;
        std::vector<Fixture_file> files;
        if (c.omitted_file) files.push_back({"gone.pdb", {{0, 0, 0}}});
        const Run_result run = run_report(dir, "--cyclohexane", files, c.flags);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.expected);
    }
}

TEST(ReportE2e, ListLineTakesTheNameAfterTheLastSlash) {
    Temp_dir dir;
    const std::string nested = dir.write("a/b/c.pdb", ring_records("LIG", chair()));
    dir.write("names.txt", names_line("LIG", 6));
    // An absolute path, a relative one with a trailing "./" part and a bare
    // name in the folder the tool runs in.
    dir.write("bare.pdb", ring_records("LIG", boat()));
    dir.write("inputs.txt", nested + "\n./a/b/c.pdb\nbare.pdb\n");
    const Run_result run =
        run_ringconf({"--cyclohexane", "-l", "-i", "inputs.txt", "-n", "names.txt"}, dir.path());
    EXPECT_EQ(run.out, "c.pdb: CHAIR\nc.pdb: CHAIR\nbare.pdb: BOAT\n");
}

}  // namespace
