// Hostile and careless inputs: atoms given many times over, write errors,
// over-long list lines, devices, signals and odd plot paths. Each ends with
// a clear message and status, never with lost output or a touched file.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ring_fixtures.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

using testing_support::read_file;
using testing_support::ringconf_binary;
using testing_support::run_program;
using testing_support::run_ringconf;
using testing_support::Run_result;
using testing_support::Temp_dir;

namespace {

using Args = std::vector<std::string>;

// A flat six-ring with bond lengths of 1.39 A (found by detection).
std::vector<ring_fixtures::Position> benzene() {
    std::vector<ring_fixtures::Position> ring;
    for (int k = 0; k < 6; ++k) {
        const double angle = k * M_PI / 3.0;
        ring.push_back({1.39 * std::cos(angle), 1.39 * std::sin(angle), 0.0});
    }
    return ring;
}

// `copies` copies of one benzene in one residue; with `distinct`, each copy
// has names of its own (C1A..C6A, C1B..).
std::string piled_benzenes(int copies, bool distinct) {
    std::string text;
    const auto ring = benzene();
    int serial = 1;
    for (int c = 0; c < copies; ++c) {
        for (int k = 0; k < 6; ++k) {
            std::string name = " C" + std::to_string(k + 1);
            name += distinct ? std::string(1, static_cast<char>('A' + c)) : " ";
            text += ring_fixtures::hetatm(serial++, name, "BNZ", ring[k]);
        }
    }
    return text;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

// Sixteen copies of one benzene in one residue once made 16^6 rings and
// ended in an allocation failure that lost the rows of the files before.
TEST(Reliability, AtomsGivenManyTimesOverMakeOneAtomTwiceRing) {
    Temp_dir dir;
    const std::string good = dir.write("good.pdb", piled_benzenes(1, false));
    const std::string piled = dir.write("piled.pdb", piled_benzenes(16, false));
    const std::string list = dir.write("list.txt", good + "\n" + piled + "\n" + good + "\n");
    const Run_result tsv = run_ringconf({"--benzene", "-d", "-i", list, "-f", "tsv", "-l"});
    EXPECT_EQ(tsv.status, 0);
    EXPECT_EQ(count_of(tsv.out, "\n"), 4u) << tsv.out;
    EXPECT_EQ(count_of(tsv.out, good + "\tok\t"), 2u);
    EXPECT_NE(tsv.out.find(piled + "\tatom_twice\tBNZ\tA\t1\t\t\t1\t\t\t\t\t\t\tC1 atom found twice!\t"),
              std::string::npos)
        << tsv.out;
    EXPECT_EQ(tsv.err, piled + " A/BNZ 1: C1 atom found twice!\n");

    // The text report counts the two good rings.
    const Run_result text = run_ringconf({"--benzene", "-d", "-i", list, "-s"});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("TOTAL:        2"), std::string::npos) << text.out;
}

// Copies with names of their own bond every copy to every copy of its
// neighbours: the search stops at its bound and says so.
TEST(Reliability, ARingSearchPastItsBoundIsTooManyRings) {
    Temp_dir dir;
    const std::string piled = dir.write("piled.pdb", piled_benzenes(16, true));
    const std::string list = dir.write("list.txt", piled + "\n");
    const Run_result tsv = run_ringconf({"--benzene", "-d", "-i", list, "-f", "tsv", "-l"});
    EXPECT_EQ(tsv.status, 0);
    EXPECT_NE(tsv.out.find(piled + "\ttoo_many_rings\tBNZ\t"), std::string::npos) << tsv.out;
    EXPECT_EQ(count_of(tsv.out, "\n"), 2u);
    EXPECT_EQ(tsv.err, piled + " A/BNZ 1: too many rings: the search stopped (over 10000 rings, "
                               "or too many bonds and paths)\n");
}
