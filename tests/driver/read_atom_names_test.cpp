// Application::read_atom_names, in process: what lands in the ligand table.

#include <getopt.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/application.h"
#include "model/molecule.h"
#include "support/temp_dir.h"
#include "support/fixtures.h"

using testing_support::Temp_dir;

namespace {

using Positions = std::vector<std::vector<std::string>>;

// A writable argv for one Application.
class Command_line {
  public:
    explicit Command_line(std::vector<std::string> args) : words(std::move(args)) {
        words.insert(words.begin(), "ringconf");
        for (std::string& word : words) pointers.push_back(word.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words.size()); }
    char** argv() { return pointers.data(); }

  private:
    std::vector<std::string> words;
    std::vector<char*> pointers;
};

using testing_support::Captured_stderr;

class Read_atom_names : public ::testing::Test {
  protected:
    void SetUp() override { Molecule::atom_names.clear(); }
    void TearDown() override { Molecule::atom_names.clear(); }

    // Parses a valid command line for the ring type and the name list, then
    // reads the list; the messages land in `err`.
    bool read(const std::string& ring_type, const std::string& names) {
        Command_line line({"-i", "unused.txt", "-n", names, ring_type});
        optind = 0;  // the parser keeps its position between calls
        Application application(line.argc(), line.argv());
        application.parse_options();
        Captured_stderr captured;
        const bool result = application.read_atom_names();
        err = captured.str();
        return result;
    }

    Temp_dir dir;
    std::string err;
};

TEST_F(Read_atom_names, VariantsAndRepeatsAddOneNamePerPositionInLineOrder) {
    const std::string names = dir.write("names.txt",
                                        "BEN C1 C2 C3 C4 C5 C6\n"
                                        "TOL CA CB CC CD CE CF\n"
                                        "BEN D1 D2 D3 D4 D5 D6\r\n"
                                        "BEN C1 C2 C3 C4 C5 C6");
    ASSERT_TRUE(read("--benzene", names));
    EXPECT_EQ(err, "");
    EXPECT_EQ(Molecule::atom_names.size(), 2u);
    EXPECT_EQ(Molecule::atom_names["BEN"], (Positions{{"C1", "D1", "C1"},
                                                      {"C2", "D2", "C2"},
                                                      {"C3", "D3", "C3"},
                                                      {"C4", "D4", "C4"},
                                                      {"C5", "D5", "C5"},
                                                      {"C6", "D6", "C6"}}));
    EXPECT_EQ(Molecule::atom_names["TOL"],
              (Positions{{"CA"}, {"CB"}, {"CC"}, {"CD"}, {"CE"}, {"CF"}}));
}

TEST_F(Read_atom_names, RejectedLinesStoreNothing) {
    const std::string names = dir.write("names.txt",
                                        "\n"
                                        "BEN C1 C2 C3 C4 C5\n"
                                        "CPN C1 C2 C3 C4 C5\n"
                                        "BEN C1 C2 C3 C4 C5 C6 C7\n");
    ASSERT_TRUE(read("--cyclohexane", names));
    EXPECT_TRUE(Molecule::atom_names.empty());
    EXPECT_EQ(err, names + ": Wrong syntax on line nr. 1...\n" + names +
                       ": Wrong number of atom names on line nr. 2 (expected 6, was 5), entry "
                       "ommited...\n" +
                       names +
                       ": Wrong number of atom names on line nr. 3 (expected 6, was 5), entry "
                       "ommited...\n" +
                       names +
                       ": Wrong number of atom names on line nr. 4 (expected 6, was 7), entry "
                       "ommited...\n");
}

TEST_F(Read_atom_names, CyclopentaneTakesFiveNames) {
    const std::string names = dir.write("names.txt", "CPN C1 C2 C3 C4 C5 C6\nCPN C1 C2 C3 C4 C5\n");
    ASSERT_TRUE(read("--cyclopentane", names));
    EXPECT_EQ(Molecule::atom_names["CPN"], (Positions{{"C1"}, {"C2"}, {"C3"}, {"C4"}, {"C5"}}));
    EXPECT_EQ(err, names +
                       ": Wrong number of atom names on line nr. 1 (expected 5, was 6), entry "
                       "ommited...\n");
}

TEST_F(Read_atom_names, EmptyListIsNoError) {
    ASSERT_TRUE(read("--benzene", dir.write("names.txt", "")));
    EXPECT_EQ(err, "");
    EXPECT_TRUE(Molecule::atom_names.empty());
}

TEST_F(Read_atom_names, ListThatCannotBeOpened) {
    const std::string missing = dir.file("missing.txt");
    EXPECT_FALSE(read("--benzene", missing));
    EXPECT_EQ(err, "Could not open file " + missing + "...\n");
    EXPECT_FALSE(read("--benzene", dir.path()));
    EXPECT_EQ(err, "Could not open file " + dir.path() + "...\n");
    EXPECT_TRUE(Molecule::atom_names.empty());
}

TEST_F(Read_atom_names, EachApplicationParsesIntoItself) {
    // Two Applications alive at once: the ring-type options of each land in
    // that one. Run in a child process, since a refused command line ends
    // the process.
    const std::string names = dir.write("names.txt", "CPN C1 C2 C3 C4 C5\nBEN C1 C2 C3 C4 C5 C6\n");
    const auto parse_both = [&names] {
        Command_line five({"-i", "unused.txt", "-n", names, "--cyclopentane"});
        Command_line six({"-i", "unused.txt", "-n", names, "--benzene"});
        Application first(five.argc(), five.argv());
        Application second(six.argc(), six.argv());
        optind = 0;
        first.parse_options();
        optind = 0;
        second.parse_options();
        Captured_stderr captured;
        first.read_atom_names();
        bool right = Molecule::atom_names.count("CPN") == 1 && Molecule::atom_names.size() == 1;
        Molecule::atom_names.clear();
        second.read_atom_names();
        right = right && Molecule::atom_names.count("BEN") == 1 && Molecule::atom_names.size() == 1;
        std::exit(right ? 0 : 2);
    };
    EXPECT_EXIT(parse_both(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
