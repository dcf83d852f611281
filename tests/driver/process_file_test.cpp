// Application::read_PDB and process_file driven through a stand-in molecule
// that records what it was given and answers as told.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/application.h"
#include "model/molecule.h"
#include "pdb/atom.h"
#include "pdb/atom_pool.h"
#include "support/temp_dir.h"

using testing_support::Temp_dir;

namespace {

struct Seen_atom {
    std::string name;
    std::uint64_t line;
    bool operator==(const Seen_atom& other) const {
        return name == other.name && line == other.line;
    }
};

void PrintTo(const Seen_atom& atom, std::ostream* out) {
    *out << '"' << atom.name << "\"@" << atom.line;
}

class Stand_in : public Molecule {
  public:
    Stand_in(bool initialize_result, bool analyse_result)
        : Molecule("stand-in"),
          initialize_answer(initialize_result),
          analyse_answer(analyse_result) {}

    bool initialize(const std::vector<Atom*>& atoms) override {
        ++initialize_calls;
        for (const Atom* atom : atoms) {
            seen.push_back({atom->get_atom_name(), atom->line_number});
            handed.push_back(atom);
        }
        return initialize_answer;
    }
    bool analyse() override {
        ++analyse_calls;
        return analyse_answer;
    }

    bool initialize_answer;
    bool analyse_answer;
    int initialize_calls = 0;
    int analyse_calls = 0;
    std::vector<Seen_atom> seen;
    std::vector<const Atom*> handed;
};

// A string buffer that counts flushes.
class Flush_counting_buffer : public std::stringbuf {
  public:
    int flushes = 0;

  protected:
    int sync() override {
        ++flushes;
        return std::stringbuf::sync();
    }
};

// Captures standard output and standard error for the lifetime of the object.
class Captured_streams {
  public:
    Captured_streams()
        : saved_out(std::cout.rdbuf(&out)), saved_err(std::cerr.rdbuf(err.rdbuf())) {}
    ~Captured_streams() {
        std::cout.rdbuf(saved_out);
        std::cerr.rdbuf(saved_err);
    }
    Flush_counting_buffer out;
    std::ostringstream err;

  private:
    std::streambuf* saved_out;
    std::streambuf* saved_err;
};

std::string record(const char* type, const char* name, int line) {
    // A complete 80-column record; the serial number is the line number.
    char text[96];
    std::snprintf(text, sizeof text,
                  "%-6s%5d %-4s BEN A   1       1.000   2.000   3.000  1.00  0.00           C  ",
                  type, line, name);
    return text;
}

class Process_file : public ::testing::Test {
  protected:
    Process_file() : application(1, program_argv) {}

    // Runs process_file with the streams captured and deletes tracked.
    bool process(Stand_in& molecule, const std::string& path) {
        Captured_streams captured;
        atoms_before = Atom_pool::for_atoms().blocks_in_use();
        const bool result = application.process_file(&molecule, path);
        atoms_after = Atom_pool::for_atoms().blocks_in_use();
        out = captured.out.str();
        out_flushes = captured.out.flushes;
        err = captured.err.str();
        return result;
    }

    // Every atom that process_file created has been destroyed again.
    void expect_all_handed_atoms_freed(const Stand_in& molecule) {
        EXPECT_FALSE(molecule.handed.empty());
        EXPECT_EQ(atoms_after, atoms_before);
    }

    std::size_t atoms_before = 0;
    std::size_t atoms_after = 0;

    char program[9] = "ringconf";
    char* program_argv[2] = {program, nullptr};
    Application application;
    Temp_dir dir;
    std::string out;
    std::string err;
    int out_flushes = 0;
};

TEST_F(Process_file, HandsEveryCoordinateRecordInFileOrderWithItsLineNumber) {
    const std::vector<std::string> lines = {
        "HEADER    TEST",                   // 1
        record("ATOM", " C1 ", 2),          // 2
        record("HETATM", " C2 ", 3),        // 3
        record("ATOMS", " X1 ", 4),         // 4: not a record
        record("atom", " X2 ", 5),          // 5: not a record
        " " + record("ATOM", " X3 ", 6),    // 6: not in the first column
        "TER",                              // 7
        "ENDMDL",                           // 8
        "MODEL        2",                   // 9
        record("ATOM", " C1 ", 10) + "\r",  // 10: the CR stays in the line
        "",                                 // 11
        record("HETATM", " C3 ", 12),       // 12: no final newline
    };
    std::string content;
    for (const std::string& line : lines) content += (content.empty() ? "" : "\n") + line;
    const std::string path = dir.write("several.pdb", content);
    Stand_in molecule(false, false);
    EXPECT_FALSE(process(molecule, path));
    EXPECT_EQ(molecule.seen,
              (std::vector<Seen_atom>{{" C1 ", 2}, {" C2 ", 3}, {" C1 ", 10}, {" C3 ", 12}}));
    EXPECT_EQ(molecule.initialize_calls, 1);
    expect_all_handed_atoms_freed(molecule);
}

TEST_F(Process_file, ShortRecordLinesAreStillHandedOver) {
    const std::string path = dir.write("short.pdb", "REMARK\nATOM  \nHETATM 1\nATOM \n");
    Stand_in molecule(false, false);
    EXPECT_FALSE(process(molecule, path));
    ASSERT_EQ(molecule.seen.size(), 2u);
    EXPECT_EQ(molecule.seen[0].line, 2u);
    EXPECT_EQ(molecule.seen[1].line, 3u);
    EXPECT_EQ(out,
              "The line number 2 is too short!\n"
              "The line number 3 is too short!\n" +
                  path + ": ommited\n");
    expect_all_handed_atoms_freed(molecule);
}

TEST_F(Process_file, OutcomeFollowsInitializeThenAnalyse) {
    const std::string path = dir.write("one.pdb", record("HETATM", " C1 ", 1) + "\n");
    const struct {
        bool initialize;
        bool analyse;
        bool result;
        int analyse_calls;
        std::string out;
    } cases[] = {
        {false, true, false, 0, path + ": ommited\n"},
        {true, false, false, 1, path + ": ommited\n"},
        {true, true, true, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.initialize) + "/" + std::to_string(c.analyse));
        Stand_in molecule(c.initialize, c.analyse);
        EXPECT_EQ(process(molecule, path), c.result);
        EXPECT_EQ(molecule.initialize_calls, 1);
        EXPECT_EQ(molecule.analyse_calls, c.analyse_calls);
        EXPECT_EQ(molecule.seen, (std::vector<Seen_atom>{{" C1 ", 1}}));
        EXPECT_EQ(out, c.out);
        // The omitted line ends in a plain newline: nothing is flushed.
        EXPECT_EQ(out_flushes, 0);
        EXPECT_EQ(err, "");
        expect_all_handed_atoms_freed(molecule);
    }
}

TEST_F(Process_file, FileThatCannotBeOpenedIsOmittedWithoutInitialize) {
    const std::string missing = dir.file("missing.pdb");
    for (const std::string& path : {missing, dir.path(), std::string()}) {
        SCOPED_TRACE(path);
        Stand_in molecule(true, true);
        EXPECT_FALSE(process(molecule, path));
        EXPECT_EQ(molecule.initialize_calls, 0);
        EXPECT_EQ(err, "Could not open file " + path + "...\n");
        EXPECT_EQ(out, path + ": ommited\n");
    }
}

TEST_F(Process_file, EachFileStartsWithNoAtoms) {
    const std::string first = dir.write("first.pdb", record("ATOM", " C1 ", 1) + "\n");
    const std::string second = dir.write("second.pdb", record("ATOM", " C2 ", 1) + "\n");
    Stand_in kept(true, true);
    ASSERT_TRUE(process(kept, first));
    Stand_in next(true, true);
    ASSERT_TRUE(process(next, second));
    EXPECT_EQ(next.seen, (std::vector<Seen_atom>{{" C2 ", 1}}));
}

TEST_F(Process_file, ReadPdbAppendsToTheGivenList) {
    std::string path = dir.write("one.pdb", record("ATOM", " C2 ", 1) + "\n");
    Atom* earlier = new Atom();
    std::vector<Atom*> atoms{earlier};
    ASSERT_TRUE(application.read_PDB(path, atoms));
    ASSERT_EQ(atoms.size(), 2u);
    EXPECT_EQ(atoms[0], earlier);
    EXPECT_EQ(atoms[1]->get_atom_name(), " C2 ");

    std::string missing = dir.file("missing.pdb");
    Captured_streams captured;
    EXPECT_FALSE(application.read_PDB(missing, atoms));
    EXPECT_EQ(atoms.size(), 2u);
    for (Atom* atom : atoms) delete atom;
}

}  // namespace
