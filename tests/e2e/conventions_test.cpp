// The field conventions in the reports: carbohydrate rings numbered from
// the ring oxygen and written with locants, nucleotide pseudorotation and
// proline pucker in the TSV/JSON columns numbering P tm pucker, --order,
// the cremer-pople text list and the picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ring_fixtures.h"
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

// Column numbers of the table.
constexpr std::size_t descriptor = 9, theta = 11, phi = 12, atoms = 15, numbering = 18, P = 19,
                      tm = 20, pucker = 21;

std::string conventions_data(const std::string& name) {
    return source_dir() + "/tests/data/conventions/" + name;
}

// A sugar residue SUG whose six ring atoms, at the given places, are named
// C1..C5 and O5 in ring order.
std::string sugar_pdb(const std::vector<ring_fixtures::Position>& ring) {
    const char* names[] = {" C1 ", " C2 ", " C3 ", " C4 ", " C5 ", " O5 "};
    std::string text;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        text += ring_fixtures::hetatm(static_cast<int>(k) + 1, names[k], "SUG", ring[k]);
    }
    return text;
}

TEST(Conventions, NucleotideSugarsGetTheirPseudorotation) {
    Temp_dir dir;
    const std::string list = dir.write("l.txt", conventions_data("1k5i_sugar_rings.pdb") + "\n");
    const std::string names =
        dir.write("n.txt", "GUA C1' C2' C3' C4' O4'\nURA C1' C2' C3' C4' O4'\n");
    // Listed in the name list's order or found in file order (C4' first):
    // the same numbering, the same numbers.
    for (const Args& mode : {Args{"-e", "-n", names}, Args{"-d"}}) {
        Args args = {"--cyclopentane", "-i", list, "-f", "tsv"};
        args.insert(args.end(), mode.begin(), mode.end());
        const Run_result r = run_ringconf(args);
        const std::vector<Row> rows = tsv_rows(r.out);
        ASSERT_EQ(rows.size(), 2u) << r.out << r.err;
        const Row expected[2] = {{"3T2", "278.21", "nucleotide", "8.73", "38.79", "C3'-endo"},
                                 {"2E", "63.68", "nucleotide", "150.93", "37.99", "C2'-endo"}};
        for (int k = 0; k < 2; ++k) {
            const Row& row = rows[k];
            EXPECT_EQ((Row{row[descriptor], row[phi], row[numbering], row[P], row[tm], row[pucker]}),
                      expected[k]);
            EXPECT_EQ(row[theta], "");
        }
    }
    const Run_result json =
        run_ringconf({"--cyclopentane", "-d", "-i", list, "-f", "json", "-l"});
    EXPECT_NE(json.out.find("\"numbering\": \"nucleotide\", \"P\": 8.73, \"tm\": 38.79, "
                            "\"pucker\": \"C3'-endo\""),
              std::string::npos)
        << json.out;
}

TEST(Conventions, ProlinePuckerOfCrambin) {
    Temp_dir dir;
    const std::string list = dir.write("l.txt", conventions_data("1crn_prolines.pdb") + "\n");
    const Run_result r = run_ringconf({"--cyclopentane", "-d", "-i", list, "-f", "tsv"});
    const std::vector<Row> rows = tsv_rows(r.out);
    ASSERT_EQ(rows.size(), 3u) << r.out << r.err;
    const char* expected[3] = {"C\u03B3-endo", "C\u03B3-exo", "C\u03B3-endo"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rows[k][atoms], "N CA CB CG CD");
        EXPECT_EQ(rows[k][numbering], "positional");
        EXPECT_EQ(rows[k][P], "");
        EXPECT_EQ(rows[k][pucker], expected[k]);
    }
    // The pucker does not depend on the order the name list gives.
    const std::string names = dir.write("n.txt", "PRO CD CG CB CA N\n");
    const Run_result listed =
        run_ringconf({"--cyclopentane", "-e", "-n", names, "-i", list, "-f", "tsv"});
    const std::vector<Row> listed_rows = tsv_rows(listed.out);
    ASSERT_EQ(listed_rows.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(listed_rows[k][pucker], expected[k]);
}

// Boats and skews of a sugar ring name the ring oxygen O; with
// --order=positional the listed numbering gives its position instead.
TEST(Conventions, SugarCodesNameTheRingOxygen) {
    Temp_dir dir;
    const std::string boat = dir.write("boat.pdb", sugar_pdb(ring_fixtures::boat()));
    // A regular hexagon numbered clockwise seen from +z, O5 lifted and C2
    // lowered: the skew OS2.
    const std::string skew = dir.write(
        "skew.pdb", sugar_pdb({{1.45, 0, 0}, {0.725, -1.256, -0.6}, {-0.725, -1.256, 0},
                               {-1.45, 0, 0}, {-0.725, 1.256, 0}, {0.725, 1.256, 0.6}}));
    const std::string list = dir.write("l.txt", boat + "\n" + skew + "\n");
    const std::string names = dir.write("n.txt", "SUG C1 C2 C3 C4 C5 O5\n");
    const Args run = {"--cyclohexane", "-i", list, "-n", names, "-m", "cremer-pople"};
    const Run_result fields = run_ringconf(run);
    Args positional_run = run;
    positional_run.push_back("--order=positional");
    const Run_result positional = run_ringconf(positional_run);
    EXPECT_EQ(fields.out,
              "boat.pdb: BOAT B3,O\nskew.pdb: TWISTED BOAT OS2\n\n"
              "SUMMARY\n-------\nBOAT:         1 (50%)\nCHAIR:        0 (0%)\n"
              "ENVELOPE:     0 (0%)\nFLAT:         0 (0%)\nHALF CHAIR:   0 (0%)\n"
              "TWISTED BOAT: 1 (50%)\nUNANALYSED:   0 (0%)\nUNDEFINIED:   0 (0%)\nTOTAL:        2\n");
    EXPECT_EQ(positional.out.substr(0, positional.out.find("\n\n")),
              "boat.pdb: BOAT B3,6\nskew.pdb: TWISTED BOAT 6S2");
    // The default report does not change with the numbering.
    const Run_result rules = run_ringconf({"--cyclohexane", "-i", list, "-n", names});
    const Run_result rules_positional =
        run_ringconf({"--cyclohexane", "-i", list, "-n", names, "--ord=positional"});
    EXPECT_EQ(rules.out, rules_positional.out);
    EXPECT_EQ(rules.status, 0);
}

TEST(Conventions, OrderOptionValues) {
    const Run_result bad = run_ringconf({"--cyclohexane", "-i", "x", "--order=carbon"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out.substr(0, bad.out.find('\n')),
              "Unknown order 'carbon': use auto or positional");
    EXPECT_NE(bad.out.find("--order=auto|positional"), std::string::npos);
    const Run_result missing = run_ringconf({"--cyclohexane", "-i", "x", "--order"});
    EXPECT_EQ(missing.status, 1);
}

// A picture of carbohydrate rings only marks the canonical points with the
// locant codes where the ring-oxygen-first numbering puts them; a picture
// with other rings keeps the positional codes and places every ring by them.
TEST(Conventions, PictureOfSugarRings) {
    Temp_dir dir;
    const std::string examples = source_dir() + "/examples";
    const std::string nag = dir.write("nag.txt", "pdb/7ddo_NAG_A902.pdb\npdb/7ddo_NAG_C601.pdb\n");
    const std::string mixed = dir.write("mixed.txt", "pdb/7ddo_NAG_A902.pdb\npdb/7cfn_FX0_R401.pdb\n");
    const std::string sugars_svg = dir.file("sugars.svg");
    const std::string mixed_svg = dir.file("mixed.svg");
    ASSERT_EQ(run_ringconf({"--cyclohexane", "-i", nag, "-n", "names_cyclohexane.txt", "-s",
                            "-p", sugars_svg},
                           examples)
                  .status,
              0);
    ASSERT_EQ(run_ringconf({"--cyclohexane", "-i", mixed, "-n", "names_cyclohexane.txt", "-s",
                            "-p", mixed_svg},
                           examples)
                  .status,
              0);
    const std::string sugars = read_file(sugars_svg);
    const std::string others = read_file(mixed_svg);
    for (const char* code : {">B3,O<", ">OS2<", ">3,OB<", ">OH5<", ">EO<"}) {
        EXPECT_NE(sugars.find(code), std::string::npos) << code;
        EXPECT_EQ(others.find(code), std::string::npos) << code;
    }
    for (const char* code : {">B3,6<", ">6S2<", ">6H5<"}) {
        EXPECT_EQ(sugars.find(code), std::string::npos) << code;
        EXPECT_NE(others.find(code), std::string::npos) << code;
    }
    // 4C1 marks the centre of the theta 0 disk in the sugar picture, the
    // centre of the theta 180 disk in the other; the dots follow.
    const auto label_x = [](const std::string& svg, const std::string& code) {
        const std::size_t at = svg.find(">" + code + "<");
        const std::size_t x = svg.rfind(" x=\"", at);
        return svg.substr(x + 4, svg.find('"', x + 4) - x - 4);
    };
    EXPECT_EQ(label_x(sugars, "4C1"), label_x(others, "1C4"));
    EXPECT_EQ(label_x(sugars, "1C4"), label_x(others, "4C1"));
}

}  // namespace

namespace {

// The letter of a code (C, B, S, H, E, T) or "planar": its class.
std::string code_class(const std::string& code) {
    if (code == "planar" || code.empty()) return code;
    for (const char c : code) {
        if (c >= 'A' && c <= 'Z' && c != 'O') return std::string(1, c);
    }
    return "?";
}

// Every ring of the shipped whole entries keeps its conformation in the
// field numberings: the rules' label, Q and the class of the code are those
// of the positional numbering; only theta, phi and the code's figures are
// written another way. The DNA of 1LCD (22 nucleotides, 3 models) shows the
// south puckers of B-DNA, never the C3'-endo of the A form.
TEST(Conventions, ShippedEntriesKeepTheirConformations) {
    Temp_dir dir;
    std::string paths;
    for (const char* entry : {"examples/entries/7DDO.pdb.gz", "examples/entries/1A8O.pdb.gz",
                              "examples/entries/2XHE.pdb.gz", "examples/entries/1hpv.pdb",
                              "tests/data/mmcif/1LCD.cif.gz", "tests/data/mmcif/4CUP.cif.gz",
                              "tests/data/mmcif/7CFN.cif.gz", "tests/data/mmcif/2OFG.cif.gz"}) {
        paths += source_dir() + "/" + entry + "\n";
    }
    const std::string list = dir.write("l.txt", paths);
    std::size_t field_rings = 0;
    for (const char* type : {"--cyclohexane", "--cyclopentane", "--benzene"}) {
        SCOPED_TRACE(type);
        const std::vector<Row> automatic =
            tsv_rows(run_ringconf({type, "-d", "-i", list, "-f", "tsv"}).out);
        const std::vector<Row> positional =
            tsv_rows(run_ringconf({type, "-d", "-i", list, "-f", "tsv", "--order=positional"}).out);
        ASSERT_EQ(automatic.size(), positional.size());
        ASSERT_GT(automatic.size(), 100u);
        std::size_t b_dna = 0, south = 0;
        for (std::size_t k = 0; k < automatic.size(); ++k) {
            const Row& a = automatic[k];
            const Row& p = positional[k];
            ASSERT_EQ(a.size(), p.size());
            if (a[1] != "ok") continue;
            EXPECT_EQ(a[8], p[8]) << a[0] << " " << a[2] << " " << a[4];   // rules' label
            EXPECT_EQ(a[10], p[10]) << a[0] << " " << a[2] << " " << a[4];  // Q
            EXPECT_EQ(code_class(a[descriptor]), code_class(p[descriptor]))
                << a[0] << " " << a[2] << " " << a[4] << ": " << p[descriptor] << " -> "
                << a[descriptor];
            EXPECT_EQ(p[numbering], "positional");
            if (a[numbering] != "positional") ++field_rings;
            if (a[numbering] == "nucleotide" && a[0].find("1LCD") != std::string::npos) {
                ++b_dna;
                EXPECT_NE(a[pucker], "C3'-endo");
                const double phase = std::stod(a[P]);
                if (phase >= 72.0 && phase < 180.0) ++south;
            }
        }
        if (std::string(type) == "--cyclopentane") {
            EXPECT_EQ(b_dna, 66u);
            EXPECT_GE(south, 60u);
        }
    }
    // The NAG sugars of 7DDO (six-rings of --cyclohexane and --benzene alike)
    // and the DNA of 1LCD.
    EXPECT_EQ(field_rings, 4u + 4u + 66u);
}

}  // namespace
