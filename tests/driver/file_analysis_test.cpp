// File_analyser::analyse: one file's outcome as a value, the diagnostics in
// the order they arose with their line numbers, and the status.

#include "driver/file_analysis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/gzip_data.h"
#include "support/temp_dir.h"

using testing_support::Temp_dir;

// Found by argument-dependent lookup, so in the namespace of the type.
static bool operator==(const Diagnostic& a, const Diagnostic& b) {
    return a.kind == b.kind && a.number == b.number && a.text == b.text;
}

static void PrintTo(const Diagnostic& d, std::ostream* out) {
    *out << "{kind " << static_cast<int>(d.kind) << ", " << d.number << ", \"" << d.text << "\"}";
}

namespace {

Analysis_settings settings_of(Ring_type type) {
    Analysis_settings settings;
    settings.ring_type = type;
    return settings;
}

using Kind = Diagnostic_kind;
using Diagnostics = std::vector<Diagnostic>;

// A record of the flat ring of ligand BEN: position k (1..6) of the hexagon.
std::string record(int k, const char* name = nullptr, const char* residue = "BEN") {
    static const char* const xy[] = {" 1.390   0.000", " 0.695   1.204", "-0.695   1.204",
                                     "-1.390   0.000", "-0.695  -1.204", " 0.695  -1.204"};
    char own_name[8];
    std::snprintf(own_name, sizeof own_name, "C%d", k);
    char text[96];
    std::snprintf(text, sizeof text,
                  "HETATM%5d  %-3s %3s A   1      %s   0.000  1.00  0.00           C  ", k,
                  name != nullptr ? name : own_name, residue, xy[k - 1]);
    return text;
}

std::string ring_records() {
    std::string content;
    for (int k = 1; k <= 6; ++k) content += record(k) + "\n";
    return content;
}

class FileAnalysis : public ::testing::Test {
protected:
    FileAnalysis() {
        names.add_variant("BEN", {"C1", "C2", "C3", "C4", "C5", "C6"});
    }

    File_outcome analyse(const std::string& content, Ring_type type = Ring_type::benzene) {
        File_analyser analyser({settings_of(type), &names});
        return analyser.analyse(dir.write("file.pdb", content));
    }

    Name_table names;
    Temp_dir dir;
};

TEST_F(FileAnalysis, AKeptRingCarriesItsConformationAndResidue) {
    const File_outcome outcome = analyse("HEADER    X\n" + ring_records());
    EXPECT_EQ(outcome.status, File_status::ok);
    EXPECT_FALSE(outcome.damaged);
    EXPECT_EQ(outcome.diagnostics, Diagnostics{});
    ASSERT_EQ(outcome.rings.size(), 1u);
    const Ring_result& ring = outcome.rings[0];
    EXPECT_EQ(ring.conformation, Conformation::flat);
    EXPECT_EQ(ring.size, 6u);
    EXPECT_EQ(ring.points[3].x, -1.39);
    EXPECT_EQ(ring.residue.residue_name, "BEN");
    EXPECT_EQ(ring.residue.chain, "A");
    EXPECT_EQ(ring.residue.residue_number, 1);

    // The ring type picks the rules: the same ring as a cyclohexane is FLAT
    // too, and with five names it is a five-ring of the first five atoms.
    EXPECT_EQ(analyse(ring_records(), Ring_type::cyclohexane).rings.at(0).conformation,
              Conformation::flat);
    names = Name_table();
    names.add_variant("BEN", {"C1", "C2", "C3", "C4", "C5"});
    const File_outcome five = analyse(ring_records(), Ring_type::cyclopentane);
    ASSERT_EQ(five.status, File_status::ok);
    EXPECT_EQ(five.rings.at(0).size, 5u);
}

TEST_F(FileAnalysis, RecordProblemsComeInLineOrderBeforeTheStatusDiagnostic) {
    std::string bad_coordinates = record(3);
    bad_coordinates.replace(30, 8, "  12.3ab");
    std::string bad_serial = record(4);
    bad_serial.replace(6, 5, "     ");
    const std::string content = record(1) + "\n" +  // 1
                                "REMARK\n" +         // 2
                                record(2) + "\n" +   // 3
                                "ATOM  \n" +         // 4: too short
                                bad_coordinates + "\n" +  // 5
                                bad_serial + "\n" +       // 6
                                record(5) + "\n" + record(6) + "\n";
    const File_outcome outcome = analyse(content);
    // Position 3 had no readable coordinates, position 4 no names.
    EXPECT_EQ(outcome.status, File_status::missing_atoms);
    EXPECT_EQ(outcome.diagnostics, (Diagnostics{{Kind::record_too_short, 4, {}},
                                                {Kind::record_bad_coordinates, 5, {}},
                                                {Kind::record_bad_serial, 6, {}},
                                                {Kind::missing_atoms, 0, "C3 C4"}}));
    EXPECT_TRUE(outcome.rings.empty());
}

TEST_F(FileAnalysis, StatusesOfFilesWithoutARing) {
    const struct {
        const char* what;
        std::string content;
        File_status status;
        Diagnostics diagnostics;
    } cases[] = {
        {"no records", "HEADER\nEND\n", File_status::missing_atoms,
         {{Kind::missing_atoms, 0, {}}}},
        {"first record of another ligand", record(1, "C1", "HOH") + "\n" + ring_records(),
         File_status::not_recognized, {{Kind::ligand_not_recognized, 0, {}}}},
        {"a ring atom twice", ring_records() + record(2, " C2"), File_status::atom_twice,
         {{Kind::atom_twice, 0, "C2"}}},
        {"a ring atom missing", record(1) + "\n" + record(2) + "\n", File_status::missing_atoms,
         {{Kind::missing_atoms, 0, "C3 C4 C5 C6"}}},
        {"a short record first", "HETATM\n" + ring_records(), File_status::not_recognized,
         {{Kind::record_too_short, 1, {}}, {Kind::ligand_not_recognized, 0, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const File_outcome outcome = analyse(c.content);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.diagnostics, c.diagnostics);
        EXPECT_TRUE(outcome.rings.empty());
        EXPECT_FALSE(outcome.damaged);
    }
}

TEST_F(FileAnalysis, FileThatCannotBeOpened) {
    File_analyser analyser({settings_of(Ring_type::benzene), &names});
    for (const std::string& path :
         {dir.file("missing.pdb"), dir.path(), std::string(), dir.file("a") + '\0'}) {
        SCOPED_TRACE(path);
        const File_outcome outcome = analyser.analyse(path);
        EXPECT_EQ(outcome.status, File_status::cannot_open);
        EXPECT_EQ(outcome.diagnostics, (Diagnostics{{Kind::cannot_open, 0, {}}}));
        EXPECT_TRUE(outcome.rings.empty());
    }
}

TEST_F(FileAnalysis, DamagedGzipDataEndTheReadingAfterTheLastCompleteLine) {
    const std::string content = ring_records() + ring_records();
    // The first ring's six lines decode whole, the rest is cut off.
    const testing_support::Gzip_member member =
        testing_support::gzip_member(content, ring_records().size());
    const std::string cut = member.bytes.substr(0, member.flush_offset);
    File_analyser analyser({settings_of(Ring_type::benzene), &names});
    const File_outcome outcome = analyser.analyse(dir.write("cut.pdb.gz", cut));
    EXPECT_TRUE(outcome.damaged);
    // The ring was complete before the fault: it is kept.
    EXPECT_EQ(outcome.status, File_status::ok);
    EXPECT_EQ(outcome.diagnostics, (Diagnostics{{Kind::gzip_damaged, 6, {}}}));
    EXPECT_EQ(outcome.rings.size(), 1u);

    // Whole, the second ring repeats the first one's names.
    const File_outcome whole = analyser.analyse(dir.write("whole.pdb.gz", member.bytes));
    EXPECT_FALSE(whole.damaged);
    EXPECT_EQ(whole.status, File_status::atom_twice);
}

TEST_F(FileAnalysis, EachFileStartsAfresh) {
    File_analyser analyser({settings_of(Ring_type::benzene), &names});
    const std::string twice = dir.write("twice.pdb", ring_records() + record(1));
    const std::string other = dir.write("other.pdb", record(1, "C1", "HOH") + "\n");
    const std::string kept = dir.write("kept.pdb", ring_records());
    EXPECT_EQ(analyser.analyse(twice).status, File_status::atom_twice);
    EXPECT_EQ(analyser.analyse(other).status, File_status::not_recognized);
    EXPECT_EQ(analyser.analyse(dir.file("missing.pdb")).status, File_status::cannot_open);
    const File_outcome outcome = analyser.analyse(kept);
    EXPECT_EQ(outcome.status, File_status::ok);
    EXPECT_EQ(outcome.diagnostics, Diagnostics{});
}

// Detection keeps the memory of earlier files' residues: a file's outcome is
// the one a fresh analyser gives, whatever came before (a ring whose name is
// given twice, an atom of unknown element, a second model, a lettered ring).
TEST_F(FileAnalysis, DetectionGivesEachFileTheOutcomeOfAFreshAnalyser) {
    Analysis_settings settings = settings_of(Ring_type::benzene);
    settings.detect = true;
    const auto summary = [](const File_outcome& outcome) {
        std::string text = std::to_string(static_cast<int>(outcome.status));
        for (const Ring_result& ring : outcome.rings) {
            text += " | " + ring.residue.residue_name + " " + ring.residue.chain + " " +
                    std::to_string(ring.residue.residue_number) + " " +
                    std::string(ring.residue.alt_location.view()) + " " +
                    std::to_string(static_cast<int>(ring.status)) + " " + ring.atom_names;
        }
        for (const Diagnostic& d : outcome.diagnostics)
            text += " / " + std::to_string(static_cast<int>(d.kind)) + " " +
                    std::to_string(d.number) + " " + d.text;
        return text;
    };
    // The ring as residue LIG, which the name list does not hold: searched.
    std::string searched, lettered;
    for (int k = 1; k <= 6; ++k) {
        searched += record(k, nullptr, "LIG") + "\n";
        lettered += record(k, nullptr, "LIG").replace(16, 1, "A") + "\n";
    }
    const std::vector<std::string> contents = {
        searched + record(1, nullptr, "LIG") + "\n" + ring_records() + record(1) + "\n",
        record(1, "X1", "UNK").replace(76, 2, "  ") + "\n" + searched,
        "MODEL        1\n" + searched + "ENDMDL\nMODEL        2\n" + ring_records() +
            "ENDMDL\n",
        lettered,
        searched,
        record(1, "C1", "HOH") + "\n",
    };
    File_analyser reused({settings, &names});
    for (std::size_t round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < contents.size(); ++k) {
            const std::string path = dir.write("file" + std::to_string(k) + ".pdb", contents[k]);
            File_analyser fresh({settings, &names});
            const std::string expected = summary(fresh.analyse(path));
            EXPECT_EQ(summary(reused.analyse(path)), expected) << k;
        }
    }
}

// Detection among many residue names (each looked up in the name list
// once): the listed BEN is assembled from its names wherever it stands,
// its names written in the columns with blanks or tabs anywhere, and every
// other name is searched.
TEST_F(FileAnalysis, DetectionTellsListedResiduesAmongManyResidueNames) {
    Analysis_settings settings = settings_of(Ring_type::benzene);
    settings.detect = true;
    const char* const listed_names[] = {"C1  ", "\tC2 ", " C3\t", "C4 \v", "  C5", " C6 "};
    std::string listed;
    for (int k = 1; k <= 6; ++k) listed += record(k).replace(12, 4, listed_names[k - 1]) + "\n";
    std::string content = listed;
    std::vector<std::string> expected = {"BEN"};
    for (int r = 0; r < 80; ++r) {
        char name[4];
        std::snprintf(name, sizeof name, "L%02d", r);
        for (int k = 1; k <= 6; ++k) content += record(k, nullptr, name) + "\n";
        expected.push_back(name);
    }
    // Another BEN (chain B), after all the other names.
    for (int k = 1; k <= 6; ++k)
        content += record(k).replace(21, 1, "B").replace(12, 4, listed_names[k - 1]) + "\n";
    expected.push_back("BEN");

    File_analyser analyser({settings, &names});
    const File_outcome outcome = analyser.analyse(dir.write("many.pdb", content));
    ASSERT_EQ(outcome.rings.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const Ring_result& ring = outcome.rings[k];
        EXPECT_EQ(ring.residue.residue_name, expected[k]) << k;
        EXPECT_EQ(ring.status, Ring_status::ok) << k;
        EXPECT_EQ(ring.atom_names, "C1 C2 C3 C4 C5 C6") << k;
    }
}

}  // namespace

// Detection in mmCIF: a record's residue is told from the last record's by
// its residue name, chain and insertion code, however long (fields of up to
// eight bytes are compared as words), and residues that differ only in
// their last byte stay apart, their records in blocks or interleaved.
TEST_F(FileAnalysis, DetectionTellsMmcifResiduesByEveryByteOfTheirFields) {
    Analysis_settings settings = settings_of(Ring_type::benzene);
    settings.detect = true;
    struct Residue_fields {
        const char* name;
        const char* chain;
        const char* insertion;
    };
    const Residue_fields residues[] = {
        {"L1", "A", "?"},           {"LIG12345", "ABCDEFGH", "?"}, {"LIG12346", "ABCDEFGH", "?"},
        {"LIG12346", "ABCDEFGX", "?"}, {"L2", "ABCDEFGHI", "?"},   {"L2", "ABCDEFGHJ", "?"},
        {"LIGAND123", "B", "?"},    {"LIGAND124", "B", "?"},       {"L3", "C", "XYZ"},
        {"L3", "C", "XYW"},
    };
    const double x[] = {1.390, 0.695, -0.695, -1.390, -0.695, 0.695};
    const double y[] = {0.0, 1.204, 1.204, 0.0, -1.204, -1.204};
    const auto row = [&](std::size_t r, int k) {
        const Residue_fields& f = residues[r];
        return "HETATM " + std::to_string(r * 6 + static_cast<std::size_t>(k) + 1) + " C C" +
               std::to_string(k + 1) + " " + f.name + " " + f.chain + " 1 " + f.insertion + " " +
               std::to_string(x[k] + 10.0 * static_cast<double>(r)) + " " +
               std::to_string(y[k]) + " 0.0\n";
    };
    const std::string header =
        "data_T\nloop_\n_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n"
        "_atom_site.label_atom_id\n_atom_site.label_comp_id\n_atom_site.auth_asym_id\n"
        "_atom_site.auth_seq_id\n_atom_site.pdbx_PDB_ins_code\n_atom_site.Cartn_x\n"
        "_atom_site.Cartn_y\n_atom_site.Cartn_z\n";
    const std::size_t count = sizeof residues / sizeof residues[0];
    std::string blocks = header;
    std::string interleaved = header;
    for (std::size_t r = 0; r < count; ++r)
        for (int k = 0; k < 6; ++k) blocks += row(r, k);
    for (int k = 0; k < 6; ++k)
        for (std::size_t r = 0; r < count; ++r) interleaved += row(r, k);
    for (const std::string& content : {blocks, interleaved}) {
        File_analyser analyser({settings, &names});
        const File_outcome outcome = analyser.analyse(dir.write("fields.cif", content));
        ASSERT_EQ(outcome.rings.size(), count);
        for (std::size_t r = 0; r < count; ++r) {
            const Ring_result& ring = outcome.rings[r];
            EXPECT_EQ(ring.residue.residue_name, residues[r].name) << r;
            EXPECT_EQ(ring.residue.chain, residues[r].chain) << r;
            EXPECT_EQ(ring.status, Ring_status::ok) << r;
            EXPECT_EQ(ring.atom_names, "C1 C2 C3 C4 C5 C6") << r;
        }
    }
}
