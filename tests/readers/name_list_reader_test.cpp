// read_name_list: what lands in the table and which lines are reported as
// skipped. The texts of the reports are pinned by the end-to-end tests.

#include "readers/name_list_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

using testing_support::Temp_dir;

// Found by argument-dependent lookup, so in the namespace of the type.
static bool operator==(const Name_list_problem& a, const Name_list_problem& b) {
    return a.kind == b.kind && a.line == b.line && a.found == b.found;
}

static void PrintTo(const Name_list_problem& p, std::ostream* out) {
    *out << (p.kind == Name_list_problem::Kind::empty_line ? "empty" : "wrong count") << " line "
         << p.line << " found " << p.found;
}

namespace {

using Positions = std::vector<std::vector<std::string>>;
using Kind = Name_list_problem::Kind;

// The names a ligand accepts, position by position; empty when the table
// does not name it.
Positions positions_of(const Name_list& list, const std::string& ligand) {
    Positions positions;
    const Ring_names* names = list.table.find(ligand);
    if (names == nullptr) return positions;
    for (std::size_t p = 0; p < names->size(); ++p) positions.push_back(names->at(p));
    return positions;
}

class NameListReader : public ::testing::Test {
protected:
    Name_list read(const std::string& content, std::size_t ring_size) {
        return read_name_list(dir.write("names.txt", content), ring_size);
    }
    Temp_dir dir;
};

// A variant adds its names per position in line order; a repeated line adds
// nothing more.
TEST_F(NameListReader, VariantsAddOneNamePerPositionInLineOrderAndRepeatsNothing) {
    const Name_list list = read(
        "BEN C1 C2 C3 C4 C5 C6\n"
        "TOL\tCA CB  CC\vCD CE CF \n"
        "BEN D1 D2 D3 D4 D5 D6\r\n"
        "BEN C1 C2 C3 C4 C5 C6",  // no final newline
        6);
    ASSERT_TRUE(list.opened);
    EXPECT_TRUE(list.problems.empty());
    EXPECT_EQ(positions_of(list, "BEN"), (Positions{{"C1", "D1"},
                                                    {"C2", "D2"},
                                                    {"C3", "D3"},
                                                    {"C4", "D4"},
                                                    {"C5", "D5"},
                                                    {"C6", "D6"}}));
    EXPECT_EQ(positions_of(list, "TOL"), (Positions{{"CA"}, {"CB"}, {"CC"}, {"CD"}, {"CE"}, {"CF"}}));
    // Ligand names are compared exactly.
    EXPECT_EQ(list.table.find("BE"), nullptr);
    EXPECT_EQ(list.table.find(" BEN"), nullptr);
    EXPECT_EQ(list.table.find("ben"), nullptr);
}

TEST_F(NameListReader, SkippedLinesAreReportedInLineOrderAndStoreNothing) {
    const Name_list list = read(
        "\n"
        "BEN C1 C2 C3 C4 C5\n"
        " \t\r\n"
        "CPN C1 C2 C3 C4 C5\n"
        "BEN C1 C2 C3 C4 C5 C6 C7\n"
        "TOL\n",
        6);
    ASSERT_TRUE(list.opened);
    EXPECT_TRUE(list.table.empty());
    EXPECT_EQ(list.problems, (std::vector<Name_list_problem>{{Kind::empty_line, 1, 0},
                                                              {Kind::wrong_count, 2, 5},
                                                              {Kind::empty_line, 3, 0},
                                                              {Kind::wrong_count, 4, 5},
                                                              {Kind::wrong_count, 5, 7},
                                                              {Kind::wrong_count, 6, 0}}));
}

TEST_F(NameListReader, RingSizeDecidesWhichLinesAreKept) {
    const std::string content = "CPN C1 C2 C3 C4 C5 C6\nCPN C1 C2 C3 C4 C5\n";
    const Name_list five = read(content, 5);
    EXPECT_EQ(positions_of(five, "CPN"), (Positions{{"C1"}, {"C2"}, {"C3"}, {"C4"}, {"C5"}}));
    EXPECT_EQ(five.problems, (std::vector<Name_list_problem>{{Kind::wrong_count, 1, 6}}));
    const Name_list six = read(content, 6);
    EXPECT_EQ(positions_of(six, "CPN").size(), 6u);
    EXPECT_EQ(six.problems, (std::vector<Name_list_problem>{{Kind::wrong_count, 2, 5}}));
}

TEST_F(NameListReader, EmptyListIsNoError) {
    const Name_list list = read("", 6);
    EXPECT_TRUE(list.opened);
    EXPECT_TRUE(list.table.empty());
    EXPECT_TRUE(list.problems.empty());
}

TEST_F(NameListReader, ListThatCannotBeOpened) {
    for (const std::string& path : {dir.file("missing.txt"), dir.path(), std::string()}) {
        SCOPED_TRACE(path);
        const Name_list list = read_name_list(path, 6);
        EXPECT_FALSE(list.opened);
        EXPECT_TRUE(list.table.empty());
        EXPECT_TRUE(list.problems.empty());
    }
}

}  // namespace
