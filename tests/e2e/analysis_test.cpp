#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/fixtures.h"

namespace {

using testing_support::Run_result;
using testing_support::run_ringconf;
using testing_support::source_dir;
using testing_support::Temp_dir;

// The real structures shipped in examples/pdb, classified with the name
// lists that describe their rings. The input lists hold bare file names, so
// the tool runs in that folder.
Run_result run_examples(const Temp_dir& dir, const std::string& type, const std::string& names,
                        const std::string& inputs, const std::string& flag = "-a") {
    const std::string name_list = dir.write("names.txt", names);
    const std::string input_list = dir.write("inputs.txt", inputs);
    return run_ringconf({type, flag, "-i", input_list, "-n", name_list},
                        source_dir() + "/examples/pdb");
}

const std::string benzene_names = testing_support::example_names("benzene");
const std::string cyclohexane_names = testing_support::example_names("cyclohexane");
const std::string cyclopentane_names = testing_support::example_names("cyclopentane");

TEST(RealDataAnalysis, BenzeneRingsAreAllFlat) {
    Temp_dir dir;
    const Run_result run = run_examples(dir, "--benzene", benzene_names,
                                        "1d4i_BEG.pdb\nBEG_test.pdb\n4i23_1C9.pdb\n4uzh_JVE.pdb\n"
                                        "docked_2c6e_SKE_pH74_netcharge1.pdb\nsmall02.pdb\n"
                                        "2c6e_PHE_19.pdb\n1tii_TYR_D26.pdb\n1tii_TRP_D47.pdb\n"
                                        "1hpv_478_200.pdb\n7ddo_PHE_A72.pdb\n2n0n_PHE_A6.pdb\n"
                                        "2n0n_PHE_A9.pdb\n2n0n_PH8_A11.pdb\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "1d4i_BEG.pdb: FLAT\n"
              "BEG_test.pdb: FLAT\n"
              "4i23_1C9.pdb: FLAT\n"
              "4uzh_JVE.pdb: FLAT\n"
              "docked_2c6e_SKE_pH74_netcharge1.pdb: FLAT\n"
              "small02.pdb: FLAT\n"
              "2c6e_PHE_19.pdb: FLAT\n"
              "1tii_TYR_D26.pdb: FLAT\n"
              "1tii_TRP_D47.pdb: FLAT\n"
              "1hpv_478_200.pdb: FLAT\n"
              "7ddo_PHE_A72.pdb: FLAT\n"
              "2n0n_PHE_A6.pdb: FLAT\n"
              "2n0n_PHE_A9.pdb: FLAT\n"
              "2n0n_PH8_A11.pdb: FLAT\n"
              "\n"
              "SUMMARY\n"
              "-------\n"
              "FLAT:         14 (100%)\n"
              "UNANALYSED:   0 (0%)\n"
              "UNDEFINIED:   0 (0%)\n"
              "TOTAL:        14\n");
}

TEST(RealDataAnalysis, CyclohexaneRings) {
    Temp_dir dir;
    const Run_result run = run_examples(
        dir, "--cyclohexane", cyclohexane_names,
        "4uzh_JVE.pdb\nsmall02.pdb\n7ddo_NAG_A902.pdb\n7ddo_NAG_C601.pdb\n7cfn_FX0_R401.pdb\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // small02: a chair whose nearest candidate plane leaves one off-plane
    // atom 0.517 away, not beyond 0.6, so no class fits.
    EXPECT_EQ(run.out,
              "4uzh_JVE.pdb: HALF CHAIR\n"
              "small02.pdb: UNDEFINIED\n"
              "7ddo_NAG_A902.pdb: CHAIR\n"
              "7ddo_NAG_C601.pdb: CHAIR\n"
              "7cfn_FX0_R401.pdb: CHAIR\n"
              "\n"
              "SUMMARY\n"
              "-------\n"
              "BOAT:         0 (0%)\n"
              "CHAIR:        3 (60%)\n"
              "FLAT:         0 (0%)\n"
              "HALF CHAIR:   1 (20%)\n"
              "TWISTED BOAT: 0 (0%)\n"
              "UNANALYSED:   0 (0%)\n"
              "UNDEFINIED:   1 (20%)\n"
              "TOTAL:        5\n");
}

TEST(RealDataAnalysis, CyclopentaneRings) {
    Temp_dir dir;
    const Run_result run = run_examples(
        dir, "--cyclopentane", cyclopentane_names,
        "1d4i_BEG.pdb\nBEG_test.pdb\n4uzh_JVE.pdb\ndocked_2c6e_SKE_pH74_netcharge1.pdb\n"
        "5dpv_PRO_A138.pdb\n5dpv_PRO_A191.pdb\n1tii_TRP_D47.pdb\n1tii_PRO_D84.pdb\n"
        "1hpv_PRO_A81.pdb\n1hpv_478_200.pdb\n7ddo_HIS_A228.pdb\n2n0n_HIS_A1.pdb\n"
        "1a8o_PRO_A207.pdb\n2xhe_PRO_A65.pdb\n7cfn_FX0_R401.pdb\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Shallow envelopes (flap 0.1 to 0.6 from the plane) and twists whose
    // torsion exceeds 11.5 degrees or whose last atom lies within 0.54 of a
    // twist plane come out UNDEFINIED.
    EXPECT_EQ(run.out,
              "1d4i_BEG.pdb: UNDEFINIED\n"
              "BEG_test.pdb: UNDEFINIED\n"
              "4uzh_JVE.pdb: FLAT\n"
              "docked_2c6e_SKE_pH74_netcharge1.pdb: FLAT\n"
              "5dpv_PRO_A138.pdb: ENVELOPE\n"
              "5dpv_PRO_A191.pdb: UNDEFINIED\n"
              "1tii_TRP_D47.pdb: FLAT\n"
              "1tii_PRO_D84.pdb: UNDEFINIED\n"
              "1hpv_PRO_A81.pdb: UNDEFINIED\n"
              "1hpv_478_200.pdb: UNDEFINIED\n"
              "7ddo_HIS_A228.pdb: FLAT\n"
              "2n0n_HIS_A1.pdb: FLAT\n"
              "1a8o_PRO_A207.pdb: UNDEFINIED\n"
              "2xhe_PRO_A65.pdb: UNDEFINIED\n"
              "7cfn_FX0_R401.pdb: TWIST\n"
              "\n"
              "SUMMARY\n"
              "-------\n"
              "ENVELOPE:     1 (6.66667%)\n"
              "FLAT:         5 (33.3333%)\n"
              "TWIST:        1 (6.66667%)\n"
              "UNANALYSED:   0 (0%)\n"
              "UNDEFINIED:   8 (53.3333%)\n"
              "TOTAL:        15\n");
}

TEST(RealDataAnalysis, FilesTheMatchingRulesReject) {
    const struct {
        const char* type;
        std::string names;
        const char* file;
        const char* err;
    } cases[] = {
        // The peptide's first record is HIS 1; the PH8 residue comes later.
        {"--benzene", benzene_names, "2n0n_M1.pdb", "Ligand not recognized!\n"},
        // The HIS is first, but the PHE residues after it repeat the name CG.
        {"--cyclopentane", cyclopentane_names, "2n0n_M1.pdb", "CG atom found twice!\n"},
        {"--cyclopentane", cyclopentane_names, "7ddo_HIS_A228_altlocs.pdb",
         "CG atom found twice!\n"},
        {"--cyclohexane", cyclohexane_names, "7ddo_NAG_A902_C601_pair.pdb",
         "C1 atom found twice!\n"},
        // The residue name "  C" keeps its blanks.
        {"--cyclopentane", "C C1* C2* C3* C4* O4*\n", "rna_C_R15.pdb", "Ligand not recognized!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.file);
        Temp_dir dir;
        const Run_result run = run_examples(dir, c.type, c.names, std::string(c.file) + "\n", "-l");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, std::string(c.file) + ": ommited\n");
    }
}

}  // namespace
