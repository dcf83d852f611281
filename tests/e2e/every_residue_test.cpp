// Every-residue mode on whole entries: each listed residue, model and
// alternate location gives its own ring, and each ring equals what the
// default mode gives on that residue cut out of the entry.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/child_process.h"
#include "support/gzip_data.h"
#include "support/temp_dir.h"

using testing_support::gunzip;
using testing_support::read_file;
using testing_support::run_ringconf;
using testing_support::run_ringconf_combined;
using testing_support::Run_result;
using testing_support::source_dir;
using testing_support::Temp_dir;

namespace {

using Args = std::vector<std::string>;

// A separator ends a part, so text that ends in one gives no empty last part: "a\tb\t" gives two
// parts, and empty text gives none. Two separators in a row do give an empty part between them.
// The final newline of an output therefore adds no row, while a row whose last column is blank
// comes back one part short.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// The suffix decides whether the bytes are unpacked. The length is tested first because
// name.size() - 3 is unsigned and would wrap around for a shorter name.
std::string entry_text(const std::string& name) {
    const std::string bytes = read_file(source_dir() + "/examples/entries/" + name);
    return name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0 ? gunzip(bytes)
                                                                           : bytes;
}

// A residue instance of model 1 as the cut recipe selects it: residue name
// (columns 18-20), chain (22), residue number and insertion code (23-27).
using Residue_key = std::tuple<std::string, std::string, std::string>;

// seq holds the residue number and insertion code together, so number 10 with code A is "10A". The
// TSV has them in two columns, which the cross-check joins before it compares.
struct Cut {
    std::string file;
    std::string chain, residue, seq;  // as the TSV shows them
};

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    // For a text of blanks b is npos, and substr would throw on it.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Cuts every residue named in `residues` out of model 1 of the entry, one
// file per residue and alternate location of its ring atoms (records with
// that letter or a blank one), as the README's recipe does with awk.
std::vector<Cut> cut_residues(const Temp_dir& dir, const std::string& entry,
                              const std::map<std::string, std::set<std::string>>& ring_atoms) {
    // The map finds the lines of a residue by key, but it walks its keys in sorted order. The
    // vector beside it keeps the residues in the order they first appear in the entry, which the
    // cross-check needs because it compares two lists position by position.
    std::map<Residue_key, std::vector<std::string>> records;
    std::vector<Residue_key> order;
    for (const std::string& line : split(entry_text(entry), '\n')) {
        // The first ENDMDL closes model 1. An entry without MODEL records has none and is read to
        // its end.
        if (line.compare(0, 6, "ENDMDL") == 0) break;
        // Column 27 is the last one read from a line in this function, so 27 characters keep the
        // fixed-column reads below within the line.
        if (line.size() < 27 || (line.compare(0, 6, "ATOM  ") != 0 &&
                                 line.compare(0, 6, "HETATM") != 0)) {
            continue;
        }
        const std::string name = line.substr(17, 3);
        // This filter also guarantees that ring_atoms.at() further down finds its key.
        if (ring_atoms.count(trim(name)) == 0) continue;
        const Residue_key key{name, line.substr(21, 1), line.substr(22, 5)};
        // The test has to come before records[key], which creates the entry; after it, no residue
        // would look new and order would stay empty.
        if (records.count(key) == 0) order.push_back(key);
        records[key].push_back(line);
    }
    std::vector<Cut> cuts;
    for (const Residue_key& key : order) {
        const std::vector<std::string>& lines = records[key];
        // A set gives the letters once and in sorted order, so the file for A comes before the one
        // for B even if the entry has B's records first.
        std::set<char> letters;
        for (const std::string& line : lines) {
            // A letter on an atom outside the ring does not count: a residue with alternates in
            // such atoms alone has one ring and gives one file.
            if (line[16] != ' ' && ring_atoms.at(trim(std::get<0>(key))).count(trim(line.substr(12, 4)))) {
                letters.insert(line[16]);
            }
        }
        // With no lettered ring atom, the blank stands in as the letter, so the loop below still
        // writes one file, made of the records with a blank in column 17.
        if (letters.empty()) letters.insert(' ');
        for (const char letter : letters) {
            std::string text;
            for (const std::string& line : lines) {
                // Blank records belong to every copy. With CG in copies A and B and the other ring
                // atoms blank, both files get the shared atoms and one CG of their own.
                if (line[16] == ' ' || line[16] == letter) text += line + "\n";
            }
            // cuts.size() is read before the push, so it numbers the files 0, 1, 2 and so on
            // within an entry, and no two cuts share a name.
            const std::string file = dir.write(
                entry + "_" + std::to_string(cuts.size()) + ".pdb", text);
            // The key is residue, chain, number, while Cut wants chain before residue, hence the
            // indices 1, 0, 2.
            cuts.push_back({file, trim(std::get<1>(key)), trim(std::get<0>(key)),
                            trim(std::get<2>(key))});
        }
    }
    return cuts;
}

// The columns that describe a ring's geometry and class.
std::string ring_columns(const std::vector<std::string>& row) {
    // conformation descriptor Q theta phi max_dev
    return row[8] + "|" + row[9] + "|" + row[10] + "|" + row[11] + "|" + row[12] + "|" + row[13];
}

// ring_atoms steers the cutting and names is the list handed to the tool, so both must hold the
// same residues and atoms. The sets lose the order around the ring; the text in names carries it.
struct Cross_check_case {
    const char* ring_type;
    std::map<std::string, std::set<std::string>> ring_atoms;
    std::string names;
};

TEST(Every_residue, EachRingEqualsTheDefaultModeOnTheResidueCutOut) {
    const std::vector<Cross_check_case> cases = {
        {"--cyclopentane",
         {{"PRO", {"N", "CA", "CB", "CG", "CD"}},
          {"HIS", {"CG", "ND1", "CE1", "NE2", "CD2"}},
          {"TRP", {"CG", "CD1", "NE1", "CE2", "CD2"}}},
         "PRO N CA CB CG CD\nHIS CG ND1 CE1 NE2 CD2\nTRP CG CD1 NE1 CE2 CD2\n"},
        {"--cyclohexane", {{"NAG", {"C1", "C2", "C3", "C4", "C5", "O5"}}},
         "NAG C1 C2 C3 C4 C5 O5\n"},
        {"--benzene",
         {{"PHE", {"CG", "CD1", "CE1", "CZ", "CE2", "CD2"}},
          {"TYR", {"CG", "CD1", "CE1", "CZ", "CE2", "CD2"}}},
         "PHE CG CD1 CE1 CZ CE2 CD2\nTYR CG CD1 CE1 CZ CE2 CD2\n"},
    };
    const std::vector<std::string> entries = {"7DDO.pdb.gz", "1A8O.pdb.gz", "2XHE.pdb.gz",
                                              "1hpv.pdb"};
    // Summed over all ring types and entries, so that the last check fails if the loops compare
    // next to nothing.
    std::size_t compared = 0;
    for (const Cross_check_case& c : cases) {
        // A new directory per ring type keeps the cut files apart, since their names hold the
        // entry and a number but not the ring type.
        Temp_dir dir;
        const std::string names = dir.write("names.txt", c.names);
        for (const std::string& entry : entries) {
            SCOPED_TRACE(entry + " " + c.ring_type);
            const std::vector<Cut> cuts = cut_residues(dir, entry, c.ring_atoms);
            // The list follows the order of cuts, and the rows of the run are matched back to the
            // cuts by position.
            std::string list;
            for (const Cut& cut : cuts) list += cut.file + "\n";
            const Run_result cut_run = run_ringconf(
                {c.ring_type, "-i", dir.write("cuts.txt", list), "-n", names, "-f", "tsv"});
            const Run_result whole = run_ringconf(
                {c.ring_type, "-e", "-i",
                 dir.write("entry.txt", source_dir() + "/examples/entries/" + entry + "\n"), "-n",
                 names, "-f", "tsv"});
            ASSERT_EQ(cut_run.status, 0);
            ASSERT_EQ(whole.status, 0);
            std::vector<std::string> expected;
            std::vector<std::string> cut_rows = split(cut_run.out, '\n');
            // Row 0 is the header, so row i describes cuts[i - 1]. This relies on one output row
            // for each listed file, in list order.
            for (std::size_t i = 1; i < cut_rows.size(); ++i) {
                const std::vector<std::string> row = split(cut_rows[i], '\t');
                const Cut& cut = cuts[i - 1];
                // Ring atoms missing from the cut residue: the whole-entry
                // run reports the same residue as missing_atoms.
                expected.push_back(cut.chain + "/" + cut.residue + " " + cut.seq + " " +
                                   (row[1] == "ok" ? ring_columns(row) : row[1]));
            }
            std::vector<std::string> actual;
            std::vector<std::string> whole_rows = split(whole.out, '\n');
            for (std::size_t i = 1; i < whole_rows.size(); ++i) {
                const std::vector<std::string> row = split(whole_rows[i], '\t');
                if (row[7] != "1") continue;  // model 1, as the cuts
                // Columns 4 and 5 are the residue number and insertion code; joined, they read
                // like Cut::seq.
                actual.push_back(row[3] + "/" + row[2] + " " + row[4] + row[5] + " " +
                                 (row[1] == "ok" ? ring_columns(row) : row[1]));
            }
            // Comparing the vectors checks order and count too, so a ring that is missing, extra
            // or out of place fails.
            EXPECT_EQ(actual, expected);
            compared += expected.size();
        }
    }
    std::cout << "rings compared: " << compared << std::endl;
    EXPECT_GT(compared, 100u);
}

// A hand-made entry with the cases a whole entry can hold.
const char* const residue_records[] = {
    // A complete proline.
    "ATOM      1  N   PRO A  10       0.000   1.200   0.000  1.00  0.00           N",
    "ATOM      2  CA  PRO A  10       1.141   0.371   0.000  1.00  0.00           C",
    "ATOM      3  CB  PRO A  10       0.705  -0.971   0.000  1.00  0.00           C",
    "ATOM      4  CG  PRO A  10      -0.705  -0.971   0.000  1.00  0.00           C",
    "ATOM      5  CD  PRO A  10      -1.141   0.371   0.000  1.00  0.00           C",
};

// Writes new values over fixed columns of a PDB record. Each replacement is as wide as the field
// it covers, so later columns stay in place. The line must reach column 54, the end of the z
// field. Serial numbers are left alone, so copies of one record share theirs.
std::string shifted(const std::string& line, const std::string& chain, int seq, char icode,
                    char altloc, double dz) {
    std::string out = line;
    out[21] = chain[0];
    // Four digits and the terminator, which limits seq to 9999; 10 becomes "  10".
    char number[5];
    std::snprintf(number, sizeof number, "%4d", seq);
    out.replace(22, 4, number);
    out[26] = icode;
    out[16] = altloc;
    char z[9];
    // The z field is columns 47-54. A record at 0.000 with dz 0.8 gets "   0.800", again eight
    // wide.
    std::snprintf(z, sizeof z, "%8.3f", std::stod(line.substr(46, 8)) + dz);
    out.replace(46, 8, z);
    return out + "\n";
}

// The five ring atoms lie in one plane, and dz moves them all by the same amount, so the ring
// stays flat at any height.
std::string proline(const std::string& chain, int seq, char icode = ' ', char altloc = ' ',
                    double dz = 0.0) {
    std::string text;
    for (const char* line : residue_records) text += shifted(line, chain, seq, icode, altloc, dz);
    return text;
}

TEST(Every_residue, ResiduesModelsAndAlternateLocations) {
    Temp_dir dir;
    const std::string names = dir.write("names.txt", "PRO N CA CB CG CD\n");
    const std::string water =
        "HETATM  900  O   HOH A 500       9.000   9.000   9.000  1.00  0.00           O\n";
    std::string pro_b = proline("A", 11);
    // Ring atom CG with two alternate locations; CB's B copy (a non-ring
    // atom would be ignored the same way) sits on another line.
    std::string altlocs;
    // Turns one CG record into two and leaves the other four shared, so residue 12 holds six
    // records and two possible rings.
    for (const std::string& line : split(proline("A", 12), '\n')) {
        if (line.substr(12, 4) == " CG ") {
            std::string a = line, b = line;
            a[16] = 'A';
            b[16] = 'B';
            // Copy B lifts CG 0.7 out of the plane of the other four atoms, which makes its ring
            // an envelope, while copy A stays flat.
            b.replace(46, 8, "   0.700");
            altlocs += a + "\n" + b + "\n";
        } else {
            altlocs += line + "\n";
        }
    }
    // Residue 13 in two runs of records, with a water between them.
    const std::string split_residue = proline("A", 13);
    // The final newline gives no sixth part, so the indices 0 to 4 are N, CA, CB, CG and CD.
    const std::vector<std::string> lines = split(split_residue, '\n');
    const std::string first_run = lines[0] + "\n" + lines[1] + "\n";
    const std::string second_run = lines[2] + "\n" + lines[3] + "\n" + lines[4] + "\n";
    // Residue 14 lacks CD; residue 15 has CA twice.
    std::string missing;
    for (const std::string& line : split(proline("A", 14), '\n')) {
        if (line.substr(12, 4) != " CD ") missing += line + "\n";
    }
    // Index 1 is the CA record, added once more after the complete residue.
    const std::string twice = proline("A", 15) + split(proline("A", 15), '\n')[1] + "\n";
    // Three residues here have the number 10 in model 1 and differ by chain or insertion code
    // alone. Model 2 repeats the first of them, moved by 0.8, so it must be told apart by its
    // model.
    const std::string entry =
        "HEADER    TEST\nMODEL        1\n" + proline("A", 10) + proline("B", 10) +
        proline("A", 10, 'A') + altlocs + first_run + water + second_run + missing + twice +
        "ENDMDL\nMODEL        2\n" + proline("A", 10, ' ', ' ', 0.8) + "ENDMDL\n";
    const std::string file = dir.write("entry.pdb", entry);
    const std::string empty = dir.write("water.pdb", water);
    const std::string list = dir.write("list.txt", file + "\n" + empty + "\n");

    const Run_result text = run_ringconf({"--cyclopentane", "-e", "-i", list, "-n", names});
    // Seven rings are counted: 1 of 7 is 14.2857% and 6 of 7 is 85.7143%. Residues 14 and 15 give
    // no ring line and are not in the total, and residue 13 gives one line although a water splits
    // its records.
    EXPECT_EQ(text.out,
              empty + ": ommited\n"
                      "entry.pdb A/PRO 10 model 1: FLAT\n"
                      "entry.pdb B/PRO 10 model 1: FLAT\n"
                      "entry.pdb A/PRO 10A model 1: FLAT\n"
                      "entry.pdb A/PRO 12 altloc A model 1: FLAT\n"
                      "entry.pdb A/PRO 12 altloc B model 1: ENVELOPE\n"
                      "entry.pdb A/PRO 13 model 1: FLAT\n"
                      "entry.pdb A/PRO 10 model 2: FLAT\n"
                      "\n"
                      "SUMMARY\n"
                      "-------\n"
                      "ENVELOPE:     1 (14.2857%)\n"
                      "FLAT:         6 (85.7143%)\n"
                      "TWIST:        0 (0%)\n"
                      "UNANALYSED:   0 (0%)\n"
                      "UNDEFINIED:   0 (0%)\n"
                      "TOTAL:        7\n");
    EXPECT_EQ(text.err, file + " A/PRO 14 model 1: missing ring atoms CD\n" + file +
                            " A/PRO 15 model 1: CA atom found twice!\n" + empty +
                            ": no residue from the name list\n");
    // Residues that cannot be analysed are reported but do not change the exit status.
    EXPECT_EQ(text.status, 0);

    const Run_result tsv =
        run_ringconf({"--cyclopentane", "-e", "-i", list, "-n", names, "-f", "tsv"});
    const std::vector<std::string> rows = split(tsv.out, '\n');
    // One header, seven rings, the two residues with faulty atoms and the water file make 11.
    ASSERT_EQ(rows.size(), 11u);
    const auto columns = [&](std::size_t i, std::size_t first, std::size_t last) {
        // split() drops an empty last column; the extra "\t." keeps it and leaves a "." at the end
        // that is not asked for.
        const std::vector<std::string> row = split(rows[i] + "\t.", '\t');
        std::string joined;
        for (std::size_t c = first; c <= last; ++c) joined += row[c] + "|";
        return joined;
    };
    // status ligand chain seq icode altloc model
    EXPECT_EQ(columns(4, 1, 7), "ok|PRO|A|12||A|1|");
    EXPECT_EQ(columns(5, 1, 7), "ok|PRO|A|12||B|1|");
    EXPECT_EQ(columns(3, 1, 7), "ok|PRO|A|10|A||1|");
    // The residue columns are filled in and the six ring columns, 8 to 13, stay blank, which gives
    // the run of bars before the message.
    EXPECT_EQ(columns(7, 1, 14), "missing_atoms|PRO|A|14|||1|||||||missing ring atoms CD|");
    EXPECT_EQ(columns(8, 1, 14), "atom_twice|PRO|A|15|||1|||||||CA atom found twice!|");
    EXPECT_EQ(columns(9, 1, 7), "ok|PRO|A|10|||2|");
    EXPECT_EQ(columns(10, 0, 1), empty + "|no_residue|");
    EXPECT_EQ(split(rows[10] + "\t.", '\t')[14], "no residue from the name list");
}

// A residue is its fields, not the text of its columns: records that spell
// the same residue number differently, or differ in the column between
// residue name and chain, are one residue; the same columns in another
// model are another residue.
TEST(Every_residue, ResidueFieldsNotColumnText) {
    Temp_dir dir;
    const std::string names = dir.write("names.txt", "PRO N CA CB CG CD\n");
    std::string respelled;
    int k = 0;
    // The line is taken by value because it is edited. Records 1 and 3 get the number "0016",
    // records 1 and 4 the "x", and records 0 and 2 stay as they were, so the five atoms show four
    // spellings of one residue.
    for (std::string line : split(proline("A", 16), '\n')) {
        if (k % 2 == 1) line.replace(22, 4, "0016");
        // Index 20 is column 21, between the residue name and the chain.
        if (k % 3 == 1) line[20] = 'x';
        respelled += line + "\n";
        ++k;
    }
    const std::string file = dir.write(
        "entry.pdb", "MODEL        1\n" + respelled + "ENDMDL\nMODEL        2\n" +
                         proline("A", 16) + "ENDMDL\n");
    const std::string list = dir.write("list.txt", file + "\n");
    const Run_result run = run_ringconf({"--cyclopentane", "-e", "-l", "-i", list, "-n", names});
    // Had the spellings split the residue, its parts would lack ring atoms: model 1 would have no
    // ring line and the error output would not be empty.
    EXPECT_EQ(run.out,
              "entry.pdb A/PRO 16 model 1: FLAT\n"
              "entry.pdb A/PRO 16 model 2: FLAT\n");
    EXPECT_EQ(run.err, "");
}

// A file without MODEL records names no model; record messages name the
// file; an unreadable ring-atom coordinate never fills a position.
TEST(Every_residue, MessagesNameTheFile) {
    Temp_dir dir;
    const std::string names = dir.write("names.txt", "PRO N CA CB CG CD\n");
    std::string bad = proline("A", 7);
    // The match starts at column 13 of the CB record, so 18 further is column 31, where the eight
    // columns of x begin.
    bad.replace(bad.find(" CB ") + 18, 8, "   x.xxx");
    const std::string file = dir.write("e.pdb", proline("A", 6) + bad);
    const Run_result r = run_ringconf_combined(
        {"--cyclopentane", "-e", "-i", dir.write("l.txt", file + "\n"), "-n", names, "-l"});
    EXPECT_EQ(r.combined, file + ": Line 8: Error while reading coordinates!\n" + file +
                              " A/PRO 7: missing ring atoms CB\n"
                              "e.pdb A/PRO 6: FLAT\n");
}

}  // namespace
