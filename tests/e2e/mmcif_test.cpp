// mmCIF input: the mmCIF copies of the example files and real entries give
// the results of their PDB originals in both modes; damaged files are read
// up to the damage and reported.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/gzip_data.h"
#include "support/temp_dir.h"

using testing_support::gzip;
using testing_support::gunzip;
using testing_support::read_file;
using testing_support::run_ringconf;
using testing_support::run_ringconf_combined;
using testing_support::Run_result;
using testing_support::source_dir;
using testing_support::Temp_dir;

namespace {

using Args = std::vector<std::string>;

std::string examples() { return source_dir() + "/examples"; }
std::string converted() { return source_dir() + "/tests/data/mmcif/converted"; }

// Every column of the TSV rows but the file and the model. (The copies were
// made by a converter that reads the nonstandard "MODEL 1" of the docked
// file as model 0.)
std::string without_file_and_model(const std::string& tsv) {
    std::istringstream in(tsv);
    std::string line, result;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        std::string field;
        while (std::getline(row, field, '\t')) fields.push_back(field);
        for (std::size_t i = 1; i < fields.size(); ++i) {
            if (i != 7) result += fields[i] + "\t";
        }
        result += "\n";
    }
    return result;
}

// The text report of a run with the folders of one list left out (both
// lists share the base names) and without " model 1": a PDB file with one
// MODEL record names its model in every-residue mode, its mmCIF copy, with
// one model number throughout, does not.
std::string with_base_names(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find(folder)) != std::string::npos;) text.erase(at, folder.size());
    const std::string model = " model 1:";
    for (std::size_t at; (at = text.find(model)) != std::string::npos;) text.erase(at, model.size() - 1);
    return text;
}

TEST(Mmcif, CopiesOfTheExamplesGiveTheResultsOfTheOriginals) {
    Temp_dir dir;
    std::size_t compared = 0;
    for (const char* ring : {"cyclohexane", "cyclopentane", "benzene"}) {
        const std::string names = examples() + "/names_" + ring + ".txt";
        std::string pdb_list, cif_list;
        for (const auto& entry : std::filesystem::directory_iterator(converted())) {
            const std::string base = entry.path().stem().string();
            // A residue name of fewer than three letters ("  C") keeps its
            // blanks in PDB columns and is never recognised there; mmCIF
            // names it "C", so that one file is left out of the comparison.
            if (base == "rna_C_R15") continue;
            pdb_list += examples() + "/pdb/" + base + ".pdb\n";
            cif_list += converted() + "/" + base + ".cif\n";
            ++compared;
        }
        for (const Args& mode : {Args{}, Args{"-e"}}) {
            Args pdb = {std::string("--") + ring, "-i", dir.write("pdb.txt", pdb_list), "-n", names};
            Args cif = {std::string("--") + ring, "-i", dir.write("cif.txt", cif_list), "-n", names};
            pdb.insert(pdb.end(), mode.begin(), mode.end());
            cif.insert(cif.end(), mode.begin(), mode.end());
            const Run_result a = run_ringconf_combined(pdb);
            const Run_result b = run_ringconf_combined(cif);
            std::string copies = with_base_names(b.combined, converted() + "/");
            for (std::size_t at; (at = copies.find(".cif")) != std::string::npos;) {
                copies.replace(at, 4, ".pdb");
            }
            EXPECT_EQ(copies,
                      with_base_names(a.combined, examples() + "/pdb/"))
                << ring << " " << ::testing::PrintToString(mode);
            pdb.insert(pdb.end(), {"-f", "tsv"});
            cif.insert(cif.end(), {"-f", "tsv"});
            EXPECT_EQ(without_file_and_model(run_ringconf(cif).out),
                      without_file_and_model(run_ringconf(pdb).out));
        }
    }
    EXPECT_GE(compared, 3u * 26u);
}

TEST(Mmcif, RealEntriesGiveTheRingsOfTheirPdbFiles) {
    Temp_dir dir;
    for (const char* entry : {"1A8O", "2XHE"}) {
        const std::string names = examples() + "/names_cyclopentane.txt";
        const Run_result pdb = run_ringconf(
            {"--cyclopentane", "-e", "-f", "tsv", "-n", names, "-i",
             dir.write("p.txt", examples() + "/entries/" + entry + ".pdb.gz\n")});
        const Run_result cif = run_ringconf(
            {"--cyclopentane", "-e", "-f", "tsv", "-n", names, "-i",
             dir.write("c.txt", source_dir() + "/tests/data/mmcif/" + entry + ".cif.gz\n")});
        EXPECT_EQ(without_file_and_model(cif.out), without_file_and_model(pdb.out)) << entry;
        EXPECT_GT(std::count(cif.out.begin(), cif.out.end(), '\n'), 5);
    }
}

// A hand-made mmCIF file: loops before and after _atom_site, quoted names,
// a text field holding ATOM lines, a five-character residue name, a long
// chain name and a row without coordinates.
const char* const hand_made =
    "data_TEST\n"
    "#\n"
    "loop_\n_chem_comp.id\n_chem_comp.name\nABCDE 'a ring'\n"
    "_struct.title\n;\nATOM 1 C C1 . ABCDE A 1 ? 0 0 0\n;\n"
    "loop_\n"
    "_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n_atom_site.label_atom_id\n"
    "_atom_site.label_alt_id\n_atom_site.label_comp_id\n_atom_site.auth_asym_id\n"
    "_atom_site.auth_seq_id\n_atom_site.pdbx_PDB_ins_code\n_atom_site.Cartn_x\n"
    "_atom_site.Cartn_y\n_atom_site.Cartn_z\n_atom_site.pdbx_PDB_model_num\n"
    "HETATM 1 C \"C1'\" . ABCDE LONGCHAIN 7 ? 1.390 0.000 0.000 1\n"
    "HETATM 2 C C2 . ABCDE LONGCHAIN 7 ? 0.695 1.204 0.000 1\n"
    "HETATM 3 C C3 . ABCDE LONGCHAIN 7 ? -0.695 1.204 0.000 1\n"
    "HETATM 4 C C4 . ABCDE LONGCHAIN 7 ? -1.390 0.000 0.000 1\n"
    "HETATM 5 C C5 . ABCDE LONGCHAIN 7 ? -0.695 -1.204 ? 1\n"
    "HETATM 6 C C5 . ABCDE LONGCHAIN 7 ? -0.695 -1.204 0.000 1\n"
    "HETATM 7 C 'C6' . ABCDE LONGCHAIN 7 ? 0.695 -1.204 0.000 1\n"
    "#\n"
    "loop_\n_atom_type.symbol\nC\n";

TEST(Mmcif, HandMadeFileInBothModes) {
    Temp_dir dir;
    const std::string names = dir.write("n.txt", "ABCDE C1' C2 C3 C4 C5 C6\n");
    const std::string file = dir.write("x.cif", hand_made);
    const std::string gz = dir.write("x.cif.gz", gzip(hand_made));
    const std::string list = dir.write("l.txt", file + "\n" + gz + "\n");
    const Run_result text = run_ringconf_combined({"--benzene", "-i", list, "-n", names});
    EXPECT_EQ(text.combined,
              "Line 29: Error while reading coordinates!\n"
              "Line 29: Error while reading coordinates!\n"
              "x.cif: FLAT\nx.cif.gz: FLAT\n\nSUMMARY\n-------\nFLAT:         2 (100%)\n"
              "UNANALYSED:   0 (0%)\nUNDEFINIED:   0 (0%)\nTOTAL:        2\n");
    const Run_result every =
        run_ringconf({"--benzene", "-i", list, "-n", names, "-e", "-l"});
    EXPECT_EQ(every.out, "x.cif LONGCHAIN/ABCDE 7: FLAT\nx.cif.gz LONGCHAIN/ABCDE 7: FLAT\n");
    EXPECT_EQ(every.err, file + ": Line 29: Error while reading coordinates!\n" + gz +
                             ": Line 29: Error while reading coordinates!\n");
}

TEST(Mmcif, DamagedFilesAreReadUpToTheDamage) {
    Temp_dir dir;
    const std::string names = dir.write("n.txt", "ABCDE C1' C2 C3 C4 C5 C6\n");
    const std::string whole = hand_made;
    const std::string cut_row = whole.substr(0, whole.find("HETATM 7") + 20);
    const std::string open_quote = whole.substr(0, whole.find("'C6'") + 2);
    const std::string no_coordinates =
        "data_X\nloop_\n_atom_site.id\n_atom_site.label_atom_id\n1 C1\n";
    const std::string in_text = whole.substr(0, whole.find(";\nATOM") + 10);
    const struct {
        std::string name, content, message;
    } cases[] = {
        {"cut_row.cif", cut_row, ": damaged mmCIF data, reading stopped at line 31"},
        {"quote.cif", open_quote, ": damaged mmCIF data, reading stopped at line 31"},
        {"text_field.cif", in_text, ": damaged mmCIF data, reading stopped at line 9"},
        {"none.cif", no_coordinates, ": mmCIF file without atom coordinates"},
    };
    for (const auto& c : cases) {
        const std::string file = dir.write(c.name, c.content);
        const Run_result r = run_ringconf(
            {"--benzene", "-i", dir.write("l.txt", file + "\n"), "-n", names, "-f", "tsv"});
        EXPECT_NE(r.err.find(file + c.message + "\n"), std::string::npos) << c.name << r.err;
        EXPECT_NE(r.out.find("\tdamaged\t"), std::string::npos) << c.name;
        EXPECT_EQ(r.status, 0);
    }
    // Rows before the damage are used: cut after row 6, the ring is whole.
    const std::string after_six = whole.substr(0, whole.find("HETATM 7")) +
                                  "HETATM 7 C 'C6' . ABCDE LONGCHAIN 7 ? 0.695 -1.204 0.000 1";
    const Run_result r = run_ringconf(
        {"--benzene", "-l", "-n", names, "-i", dir.write("l.txt", dir.write("a.cif", after_six) + "\n")});
    EXPECT_EQ(r.out, "Line 29: Error while reading coordinates!\na.cif: FLAT\n");
}

}  // namespace
