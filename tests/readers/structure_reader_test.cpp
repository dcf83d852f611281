// Structure_reader: which lines are atom records, their physical line
// numbers and their model numbers.

#include "readers/structure_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/gzip_data.h"
#include "support/temp_dir.h"

using testing_support::Temp_dir;

namespace {

struct Seen {
    std::string name;
    std::uint64_t line;
    std::int32_t model;
    Record_problem problem;
    bool operator==(const Seen& other) const {
        return name == other.name && line == other.line && model == other.model &&
               problem == other.problem;
    }
};

void PrintTo(const Seen& s, std::ostream* out) {
    *out << '"' << s.name << "\"@" << s.line << " model " << s.model << " problem "
         << static_cast<int>(s.problem);
}

std::string record(const char* type, const char* name, int serial) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "%-6s%5d %-4s BEN A   1       1.000   2.000   3.000  1.00  0.00           C  ",
                  type, serial, name);
    return text;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) content += (content.empty() ? "" : "\n") + line;
    return content;
}

std::vector<Seen> read_all(Structure_reader& reader, const std::string& path) {
    std::vector<Seen> seen;
    EXPECT_TRUE(reader.open(path));
    Atom atom;
    Record_problem problem;
    while (reader.next(atom, problem)) {
        seen.push_back({std::string(atom.atom_name), atom.line_number, atom.model, problem});
    }
    return seen;
}

TEST(StructureReader, HandsOutEveryAtomRecordInFileOrderWithItsLineAndModel) {
    const std::vector<std::string> lines = {
        "HEADER    TEST",                   // 1
        record("ATOM", " C1 ", 1),          // 2
        record("HETATM", " C2 ", 2),        // 3
        record("ATOMS", " X1 ", 3),         // 4: not a record
        record("atom", " X2 ", 4),          // 5: not a record
        " " + record("ATOM", " X3 ", 5),    // 6: not in the first column
        "ATOM  ",                           // 7: a record, too short
        "MODEL        2",                   // 8
        record("ATOM", " C3 ", 6) + "\r",   // 9: the CR stays in the line
        "",                                 // 10
        "MODEL ",                           // 11: no number: counts on
        record("ATOM", " C4 ", 7),          // 12
        "MODELS       9",                   // 13: no MODEL record
        "MODEL       -5",                   // 14
        record("HETATM", " C5 ", 8),        // 15: no final newline
    };
    Temp_dir dir;
    Structure_reader reader;
    const std::vector<Seen> seen = read_all(reader, dir.write("several.pdb", joined(lines)));
    EXPECT_EQ(seen, (std::vector<Seen>{{" C1 ", 2, 1, Record_problem::none},
                                       {" C2 ", 3, 1, Record_problem::none},
                                       {"    ", 7, 1, Record_problem::too_short},
                                       {" C3 ", 9, 2, Record_problem::none},
                                       {" C4 ", 12, 3, Record_problem::none},
                                       {" C5 ", 15, -5, Record_problem::none}}));
    EXPECT_TRUE(reader.has_models());
    EXPECT_EQ(reader.ending_line(), 15u);
}

TEST(StructureReader, AFirstModelWithoutNumberIsModelOne) {
    Temp_dir dir;
    Structure_reader reader;
    const std::string path =
        dir.write("models.pdb", joined({"MODEL ", record("ATOM", " C1 ", 1), "ENDMDL", "MODEL ",
                                        record("ATOM", " C1 ", 2)}));
    const std::vector<Seen> seen = read_all(reader, path);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].model, 1);
    EXPECT_EQ(seen[1].model, 2);
}

TEST(StructureReader, EachFileStartsAgainWithModelOne) {
    Temp_dir dir;
    Structure_reader reader;
    const std::string models =
        dir.write("models.pdb", joined({"MODEL        7", record("ATOM", " C1 ", 1)}));
    const std::string plain = dir.write("plain.pdb", record("ATOM", " C2 ", 1) + "\n");
    ASSERT_EQ(read_all(reader, models), (std::vector<Seen>{{" C1 ", 2, 7, Record_problem::none}}));
    EXPECT_EQ(read_all(reader, plain), (std::vector<Seen>{{" C2 ", 1, 1, Record_problem::none}}));
    EXPECT_FALSE(reader.has_models());
}

TEST(StructureReader, GzipFilesAreReadAlike) {
    Temp_dir dir;
    Structure_reader reader;
    const std::string content = joined({"HEADER", record("ATOM", " C1 ", 1), "MODEL        4",
                                        record("HETATM", " C2 ", 2)}) + "\n";
    const std::vector<Seen> plain = read_all(reader, dir.write("plain.pdb", content));
    EXPECT_EQ(read_all(reader, dir.write("packed.pdb.gz", testing_support::gzip(content))), plain);
    EXPECT_EQ(reader.ending(), Structure_reader::Ending::complete);
    // Cut inside the data: the records before the fault are handed out.
    const std::string packed = testing_support::gzip(content);
    const std::vector<Seen> cut =
        read_all(reader, dir.write("cut.pdb.gz", packed.substr(0, packed.size() - 10)));
    EXPECT_EQ(reader.ending(), Structure_reader::Ending::gzip_damaged);
    EXPECT_LE(cut.size(), plain.size());
}

TEST(StructureReader, PathsThatNameNoFileDoNotOpen) {
    Temp_dir dir;
    const std::string file = dir.write("file.pdb", record("ATOM", " C1 ", 1) + "\n");
    Structure_reader reader;
    EXPECT_FALSE(reader.open(dir.file("missing.pdb")));
    EXPECT_FALSE(reader.open(dir.path()));
    EXPECT_FALSE(reader.open(""));
    EXPECT_FALSE(reader.open(file + std::string(1, '\0') + "x"));
    EXPECT_TRUE(reader.open(file));
}

}  // namespace
