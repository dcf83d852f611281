// The mmCIF `_atom_site` reader on small files that show one syntax rule,
// one field rule or one way of ending each.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "readers/line_reader.h"
#include "mmcif_rows.h"
#include "model/name_table.h"
#include "readers/mmcif_row_interest.h"
#include "readers/mmcif_start.h"
#include "support/gzip_data.h"
#include "support/temp_dir.h"

using testing_support::Mmcif_reading;
using testing_support::read_rows;
using testing_support::read_text;

namespace {

// The columns of a full archive loop, as the archive writes them.
const char full_header[] =
    "loop_\n"
    "_atom_site.group_PDB\n"
    "_atom_site.id\n"
    "_atom_site.type_symbol\n"
    "_atom_site.label_atom_id\n"
    "_atom_site.label_alt_id\n"
    "_atom_site.label_comp_id\n"
    "_atom_site.label_asym_id\n"
    "_atom_site.label_entity_id\n"
    "_atom_site.label_seq_id\n"
    "_atom_site.pdbx_PDB_ins_code\n"
    "_atom_site.Cartn_x\n"
    "_atom_site.Cartn_y\n"
    "_atom_site.Cartn_z\n"
    "_atom_site.occupancy\n"
    "_atom_site.B_iso_or_equiv\n"
    "_atom_site.pdbx_formal_charge\n"
    "_atom_site.auth_seq_id\n"
    "_atom_site.auth_comp_id\n"
    "_atom_site.auth_asym_id\n"
    "_atom_site.auth_atom_id\n"
    "_atom_site.pdbx_PDB_model_num\n";

// 21 header lines: rows start at line (lines before) + 22.
const char short_header[] =
    "loop_\n"
    "_atom_site.group_PDB\n"
    "_atom_site.auth_atom_id\n"
    "_atom_site.auth_comp_id\n"
    "_atom_site.auth_asym_id\n"
    "_atom_site.auth_seq_id\n"
    "_atom_site.Cartn_x\n"
    "_atom_site.Cartn_y\n"
    "_atom_site.Cartn_z\n";

std::string with_short_loop(const std::string& rows) {
    return std::string("data_TEST\n") + short_header + rows;
}

TEST(MmcifReader, ReadsEveryFieldOfArchiveRowsAmongOtherCategories) {
    const std::string text = std::string("data_1ABC\n") +
                             "#\n"
                             "_entry.id 1ABC\n"
                             "loop_\n"
                             "_atom_type.symbol\n"
                             "C\nN\n"
                             "#\n" +
                             full_header +
                             "ATOM   1    N N   . MET A 1 1   ? 27.340 24.430 2.614  1.00 9.67  ? 1   MET A N   1\n"
                             "HETATM 2    C C1  B NAG C 2 .   A -1.5e1 +0.25  3      0.50 ?     ? 902 NAG A C1  2\n"
                             "#\n"
                             "loop_\n"
                             "_atom_site_anisotrop.id\n"
                             "_atom_site_anisotrop.type_symbol\n"
                             "1 N\n";
    const Mmcif_reading r = read_text(text);
    EXPECT_EQ(r.status, Mmcif_status::end);
    ASSERT_EQ(r.rows.size(), 2u);
    const auto& a = r.rows[0];
    EXPECT_EQ(a.group, "ATOM");
    EXPECT_TRUE(a.has_group);
    EXPECT_TRUE(a.is_record);
    EXPECT_EQ(a.atom_name, "N");
    EXPECT_EQ(a.alt_id, "");
    EXPECT_EQ(a.residue_name, "MET");
    EXPECT_EQ(a.chain, "A");
    EXPECT_EQ(a.residue_number, 1);
    EXPECT_TRUE(a.has_residue_number);
    EXPECT_EQ(a.insertion_code, "");
    EXPECT_EQ(a.element, "N");
    EXPECT_TRUE(a.coordinates_read);
    EXPECT_EQ(a.x, 27.340);
    EXPECT_EQ(a.y, 24.430);
    EXPECT_EQ(a.z, 2.614);
    EXPECT_TRUE(a.has_occupancy);
    EXPECT_EQ(a.occupancy, 1.0);
    EXPECT_TRUE(a.has_b_factor);
    EXPECT_EQ(a.b_factor, 9.67);
    EXPECT_EQ(a.model_number, 1);
    EXPECT_EQ(a.line_number, 31u);

    const auto& h = r.rows[1];
    EXPECT_EQ(h.group, "HETATM");
    EXPECT_EQ(h.atom_name, "C1");
    EXPECT_EQ(h.alt_id, "B");
    // The author's columns win over the label ones, whatever their order.
    EXPECT_EQ(h.residue_number, 902);
    EXPECT_EQ(h.chain, "A");
    EXPECT_EQ(h.insertion_code, "A");
    EXPECT_EQ(h.x, -15.0);
    EXPECT_EQ(h.y, 0.25);
    EXPECT_EQ(h.z, 3.0);
    EXPECT_FALSE(h.has_b_factor);
    EXPECT_EQ(h.model_number, 2);
    EXPECT_EQ(h.line_number, 32u);
}

TEST(MmcifReader, QuotedValuesCloseOnlyBeforeWhitespace) {
    const Mmcif_reading r = read_text(with_short_loop(
        "HETATM 'C1'' NAG A 1 1 2 3\n"
        "HETATM \"O5'\" NAG A 1 1 2 3\n"
        "HETATM\t'a b'\t\"x\"y\" A\t1 1 2 3\n"
        "ATOM '?' '.' A 1 1 2 3\n"
        "ATOM ? . A 1 1 2 3\n"
        "ATOM 'it''s' C#1 A 1 1 2 3 # a comment\n"));
    EXPECT_EQ(r.status, Mmcif_status::end);
    ASSERT_EQ(r.rows.size(), 6u);
    EXPECT_EQ(r.rows[0].atom_name, "C1'");
    EXPECT_EQ(r.rows[1].atom_name, "O5'");
    EXPECT_EQ(r.rows[2].atom_name, "a b");
    EXPECT_EQ(r.rows[2].residue_name, "x\"y");
    // Quoted, ? and . are text; unquoted, they are null.
    EXPECT_EQ(r.rows[3].atom_name, "?");
    EXPECT_EQ(r.rows[3].residue_name, ".");
    EXPECT_EQ(r.rows[4].atom_name, "");
    EXPECT_EQ(r.rows[4].residue_name, "");
    EXPECT_EQ(r.rows[5].atom_name, "it''s");
    EXPECT_EQ(r.rows[5].residue_name, "C#1");
}

TEST(MmcifReader, TextFieldsAreValuesNeverRows) {
    const std::string text =
        "data_T\n"
        "_struct.title\n"
        ";ATOM 1 N MET A 1 1 2 3\n"
        "loop_\n"
        "_atom_site.Cartn_x\n"
        ";\n"
        "loop_\n"
        "_other.a\n"
        "_other.b\n"
        "'loop_' \"_atom_site.Cartn_x\"\n"
        ";text\n"
        "ATOM 2 N MET A 1 1 2 3\n"
        ";\n" +
        std::string(short_header) +
        "ATOM\n"
        ";two\n"
        "lines\n"
        "; MET A 7\n"
        "4 5 6\n"
        "ATOM N MET A 8 7 8 9\n"
        "ATOM\n"
        ";\n"
        ";MET A 9 1 2 3\n";
    const Mmcif_reading r = read_text(text);
    EXPECT_EQ(r.status, Mmcif_status::end);
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].atom_name, "two\nlines");
    EXPECT_EQ(r.rows[0].residue_name, "MET");
    EXPECT_EQ(r.rows[0].residue_number, 7);
    EXPECT_EQ(r.rows[0].x, 4.0);
    EXPECT_EQ(r.rows[0].line_number, 23u);
    EXPECT_EQ(r.rows[1].atom_name, "N");
    EXPECT_EQ(r.rows[1].line_number, 28u);
    // A value right after the closing `;` is the next one of the row.
    EXPECT_EQ(r.rows[2].atom_name, "");
    EXPECT_EQ(r.rows[2].residue_name, "MET");
    EXPECT_EQ(r.rows[2].residue_number, 9);
    EXPECT_EQ(r.rows[2].z, 3.0);
}

TEST(MmcifReader, RowsSpanLinesAndLinesHoldSeveralRows) {
    const Mmcif_reading r = read_text(with_short_loop(
        "ATOM CA\n"
        "   ALA-LONG  BB\n"
        "\n"
        "# between\n"
        "5 1.5\n"
        "2.5 3.5 ATOM CB ALA BB 5 4 5 6 ATOM\n"
        "CG ALA BB 6 7 8 9\n"));
    EXPECT_EQ(r.status, Mmcif_status::end);
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].atom_name, "CA");
    EXPECT_EQ(r.rows[0].residue_name, "ALA-LONG");
    EXPECT_EQ(r.rows[0].chain, "BB");
    EXPECT_EQ(r.rows[0].residue_number, 5);
    EXPECT_EQ(r.rows[0].z, 3.5);
    EXPECT_EQ(r.rows[0].line_number, 11u);
    EXPECT_EQ(r.rows[1].atom_name, "CB");
    EXPECT_EQ(r.rows[1].line_number, 16u);
    EXPECT_EQ(r.rows[2].atom_name, "CG");
    EXPECT_EQ(r.rows[2].group, "ATOM");
    EXPECT_EQ(r.rows[2].line_number, 16u);
}

TEST(MmcifReader, ModelsLongNamesAndCrlfLines) {
    const std::string text =
        "data_T\r\n"
        "loop_\r\n"
        "_atom_site.group_PDB\r\n"
        "_atom_site.label_atom_id\r\n"
        "_atom_site.label_comp_id\r\n"
        "_atom_site.label_asym_id\r\n"
        "_atom_site.Cartn_x\r\n"
        "_atom_site.Cartn_y\r\n"
        "_atom_site.Cartn_z\r\n"
        "_atom_site.pdbx_PDB_model_num\r\n"
        "ATOM C1' A1LT0 AAAA-12 1 2 3 1\r\n"
        "ATOM \"O5'\" A1LT0 AAAA-12 1 2 3.25 2\r\n"
        "ATOM 'N' A1LT0 'B' 1 2 3 ?\r\n";
    const Mmcif_reading r = read_text(text);
    EXPECT_EQ(r.status, Mmcif_status::end);
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].atom_name, "C1'");
    EXPECT_EQ(r.rows[0].residue_name, "A1LT0");
    EXPECT_EQ(r.rows[0].chain, "AAAA-12");
    EXPECT_EQ(r.rows[0].model_number, 1);
    EXPECT_EQ(r.rows[1].atom_name, "O5'");
    EXPECT_EQ(r.rows[1].z, 3.25);
    EXPECT_EQ(r.rows[1].model_number, 2);
    EXPECT_EQ(r.rows[2].chain, "B");
    EXPECT_EQ(r.rows[2].model_number, 1);
    EXPECT_FALSE(r.rows[2].has_residue_number);
}

TEST(MmcifReader, MissingOptionalColumnsLeaveTheirFieldsEmpty) {
    const Mmcif_reading r = read_text(
        "# leading comment\n"
        "\n"
        "DATA_t\n"
        "LOOP_\n"
        "_ATOM_SITE.CARTN_X\n"
        "_atom_site.Cartn_y\n"
        "_atom_site.Cartn_z\n"
        "_atom_site.label_seq_id\n"
        "1 2 3 ?\n"
        "4 5 x 12\n"
        "data_second\n"
        "7 8 9 10\n");
    EXPECT_EQ(r.status, Mmcif_status::end);
    ASSERT_EQ(r.rows.size(), 2u);
    const auto& a = r.rows[0];
    EXPECT_FALSE(a.has_group);
    EXPECT_TRUE(a.is_record);
    EXPECT_EQ(a.atom_name, "");
    EXPECT_EQ(a.chain, "");
    EXPECT_FALSE(a.has_residue_number);
    EXPECT_FALSE(a.has_occupancy);
    EXPECT_FALSE(a.has_b_factor);
    EXPECT_EQ(a.model_number, 1);
    EXPECT_TRUE(a.coordinates_read);
    EXPECT_EQ(a.line_number, 9u);
    EXPECT_FALSE(r.rows[1].coordinates_read);
    EXPECT_EQ(r.rows[1].residue_number, 12);
}

TEST(MmcifReader, TagValuePairsMakeOneAtom) {
    const Mmcif_reading r = read_text(
        "data_one\n"
        "_atom_site.group_PDB HETATM\n"
        "_atom_site.label_atom_id CL\n"
        "_atom_site.auth_atom_id\n"
        ";CL1\n"
        ";\n"
        "_exptl.method 'X-RAY DIFFRACTION'\n"
        "_atom_site.Cartn_x 1.25 _atom_site.Cartn_y\n"
        "-2 _atom_site.Cartn_z 3e-1\n"
        "_atom_site.auth_seq_id 101\n"
        "loop_\n"
        "_other.x\n"
        "1\n"
        "2\n");
    EXPECT_EQ(r.status, Mmcif_status::end);
    ASSERT_EQ(r.rows.size(), 1u);
    const auto& a = r.rows[0];
    EXPECT_EQ(a.group, "HETATM");
    EXPECT_EQ(a.atom_name, "CL1");
    EXPECT_EQ(a.x, 1.25);
    EXPECT_EQ(a.y, -2.0);
    EXPECT_EQ(a.z, 0.3);
    EXPECT_EQ(a.residue_number, 101);
    EXPECT_EQ(a.line_number, 2u);
}

struct Ending {
    const char* name;
    std::string text;
    Mmcif_status status;
    std::size_t rows;
    std::uint64_t stop_line;  // checked for damaged only
};

TEST(MmcifReader, EndingsAreDamageOrMissingCoordinates) {
    const std::string loop = with_short_loop("ATOM N MET A 1 1 2 3\n");  // rows from line 11
    const std::vector<Ending> endings = {
        {"end inside a row", loop + "ATOM CA MET A 1 4\n", Mmcif_status::damaged, 1, 12},
        {"row spanning the end", loop + "ATOM CA\nMET A\n", Mmcif_status::damaged, 1, 13},
        {"unclosed quote", loop + "ATOM 'CA MET A 1 4 5 6\nATOM N MET A 1 1 2 3\n",
         Mmcif_status::damaged, 1, 12},
        {"end inside a text field", loop + "ATOM\n;CA\nMET A 1 4 5 6\n", Mmcif_status::damaged, 1, 14},
        {"tag cutting a row", loop + "ATOM CA MET\n_next.tag 1\n", Mmcif_status::damaged, 1, 13},
        {"keyword cutting a row", loop + "ATOM CA MET\nloop_\n", Mmcif_status::damaged, 1, 13},
        {"no data block first", "\n# comment\nHEADER    PLANT PROTEIN\n" + loop,
         Mmcif_status::damaged, 0, 3},
        {"pair without its value", "data_x\n_atom_site.Cartn_x\n_atom_site.Cartn_y 1\n",
         Mmcif_status::damaged, 0, 3},
        {"loop ended by a tag", loop + "_next.tag 1\n", Mmcif_status::end, 1, 0},
        {"loop without rows", with_short_loop("#\nloop_\n_next.tag\n1\n"), Mmcif_status::end, 0, 0},
        // A tag straight after the loop's tags is one more column.
        {"tag after the tags", with_short_loop("_other.tag\nATOM N MET A 1 1 2 3 x\n"),
         Mmcif_status::end, 1, 0},
        {"no Cartn_z",
         "data_x\nloop_\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n_atom_site.id\n1 2 3\n",
         Mmcif_status::no_coordinates, 0, 0},
        {"pairs without Cartn_y", "data_x\n_atom_site.Cartn_x 1\n_atom_site.Cartn_z 1\n",
         Mmcif_status::no_coordinates, 0, 0},
        {"no _atom_site", "data_x\nloop_\n_atom_type.symbol\nC\n", Mmcif_status::no_coordinates, 0, 0},
        {"_atom_site in the second block only", "data_x\n_a.b 1\ndata_y\n" + loop.substr(10),
         Mmcif_status::no_coordinates, 0, 0},
        {"empty file", "", Mmcif_status::no_coordinates, 0, 0},
        {"comments only", "# a\n\n", Mmcif_status::no_coordinates, 0, 0},
    };
    for (const Ending& e : endings) {
        const Mmcif_reading r = read_text(e.text);
        EXPECT_EQ(r.status, e.status) << e.name;
        EXPECT_EQ(r.rows.size(), e.rows) << e.name;
        if (e.status == Mmcif_status::damaged) {
            EXPECT_EQ(r.stop_line, e.stop_line) << e.name;
        }
    }
}

TEST(MmcifReader, ReadsGzipFilesAndStopsAtDamagedGzipData) {
    testing_support::Temp_dir dir;
    std::string rows;
    for (int i = 1; i <= 2000; ++i) {
        rows += "ATOM N" + std::to_string(i) + " MET A " + std::to_string(i) + " 1.5 2 3\n";
    }
    const std::string text = with_short_loop(rows);
    const std::string path = dir.write("entry.cif.gz", testing_support::gzip(text));
    Line_reader lines;
    ASSERT_TRUE(lines.open(path));
    const Mmcif_reading whole = read_rows(lines);
    EXPECT_EQ(whole.status, Mmcif_status::end);
    ASSERT_EQ(whole.rows.size(), 2000u);
    EXPECT_EQ(whole.rows[1999].atom_name, "N2000");
    EXPECT_EQ(whole.rows[1999].line_number, 2010u);

    // Cut inside the compressed data, at a row boundary of the text.
    const testing_support::Gzip_member member =
        testing_support::gzip_member(text, text.find("ATOM N1001 "));
    const std::string cut =
        dir.write("cut.cif.gz", member.bytes.substr(0, member.flush_offset + 4));
    ASSERT_TRUE(lines.open(cut));
    const Mmcif_reading damaged = read_rows(lines);
    EXPECT_EQ(damaged.status, Mmcif_status::damaged);
    EXPECT_EQ(damaged.rows.size(), 1000u);
}

// Coordinates are the correctly rounded doubles of their text: the same as
// strtod on many decimals of every shape the archive writes and more.
TEST(MmcifReader, CoordinatesEqualStrtodBitForBit) {
    std::mt19937_64 random(12345);
    std::vector<std::string> numbers = {"0", "-0.000", "+12.5", "1e3", "1.5E-3", "-.5", "5.",
                                        "123456789.123456789", "0.1", "2.2250738585072014e-308",
                                        "9007199254740993", "4.35(12)", "1.7976931348623157e308"};
    for (int i = 0; i < 20000; ++i) {
        const long long mantissa = static_cast<long long>(random() % 100000000000ULL) - 50000000000LL;
        const int decimals = static_cast<int>(random() % 12);
        std::string s = std::to_string(mantissa);
        const bool negative = s[0] == '-';
        std::string digits = negative ? s.substr(1) : s;
        while (static_cast<int>(digits.size()) <= decimals) digits = "0" + digits;
        if (decimals > 0) digits.insert(digits.size() - decimals, ".");
        if (i % 7 == 0) digits += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
        numbers.push_back((negative ? "-" : "") + digits);
    }
    std::string rows;
    for (const std::string& n : numbers) rows += "ATOM N MET A 1 " + n + " " + n + " " + n + "\n";
    const Mmcif_reading r = read_text(with_short_loop(rows));
    ASSERT_EQ(r.rows.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::string plain = numbers[i];
        if (plain.find('(') != std::string::npos) plain.resize(plain.find('('));
        const double expected = std::strtod(plain.c_str(), nullptr);
        ASSERT_TRUE(r.rows[i].coordinates_read) << numbers[i];
        ASSERT_EQ(std::memcmp(&r.rows[i].x, &expected, sizeof expected), 0) << numbers[i];
        ASSERT_EQ(r.rows[i].z, expected) << numbers[i];
    }
}

TEST(MmcifReader, TextThatIsNoNumberLeavesCoordinatesUnread) {
    for (const char* text : {"nan", "inf", "-inf", "1.2.3", "-", "+", "1e", "0x10", "1e999",
                             "'?'", "1,5", "++1", "1(2", "12a"}) {
        const Mmcif_reading r = read_text(with_short_loop(std::string("ATOM N MET A 1 1 2 ") + text + "\n"));
        ASSERT_EQ(r.rows.size(), 1u) << text;
        EXPECT_FALSE(r.rows[0].coordinates_read) << text;
        EXPECT_EQ(r.rows[0].x, 1.0) << text;
    }
}

// Every field of two readings, doubles bit for bit; "" when they agree.
std::string difference(const Mmcif_reading& a, const Mmcif_reading& b) {
    if (a.status != b.status) return "status";
    if (a.stop_line != b.stop_line) return "stop line";
    if (a.rows.size() != b.rows.size()) return "row count";
    const auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        const testing_support::Mmcif_row& x = a.rows[i];
        const testing_support::Mmcif_row& y = b.rows[i];
        const bool equal =
            x.group == y.group && x.atom_name == y.atom_name && x.alt_id == y.alt_id &&
            x.residue_name == y.residue_name && x.chain == y.chain &&
            x.insertion_code == y.insertion_code && x.element == y.element &&
            x.has_group == y.has_group && x.residue_number == y.residue_number &&
            x.has_residue_number == y.has_residue_number && same(x.x, y.x) && same(x.y, y.y) &&
            same(x.z, y.z) && x.coordinates_read == y.coordinates_read &&
            same(x.occupancy, y.occupancy) && x.has_occupancy == y.has_occupancy &&
            same(x.b_factor, y.b_factor) && x.has_b_factor == y.has_b_factor &&
            x.model_number == y.model_number && x.line_number == y.line_number;
        if (!equal) return "row " + std::to_string(i);
    }
    return "";
}

// The one-pass reading of lines that hold one row must give what the
// general token reading gives, on every line shape that it takes or leaves.
TEST(MmcifReader, RowLinesReadAsTheGeneralTokenReadingReadsThem) {
    const std::string long_value(70, 'Q');
    const std::string wide(600, ' ');
    const std::vector<std::string> rows = {
        // Aligned columns: the same value starts, other value ends.
        "ATOM   N    MET A 1    -1.5     2.25     3\n"
        "ATOM   CA   MET A 1    -12.125  2        -0.000\n"
        "HETATM C1   NAG B 902  12345.678 -0.5    7.\n",
        // Starts that move from row to row; tabs and a CR inside the line.
        "ATOM N MET A 1 1 2 3\nATOM\tCA  MET A -7 .5 -.5 +4\nATOM C\rMET A 2 1e2 3(1) 9.\n",
        // Nulls, quotes inside values, '#' and ';' inside values.
        "ATOM ? . A ? ? 1 2\nATOM O5' DA A 3 1 2 3\nATOM a#b x;y A 4 1 2 3\n",
        // What only the general reading takes: quotes, comments, text fields,
        // keywords and tags, several rows on a line, rows that span lines.
        "ATOM 'C 1' \"MET\" A 1 1 2 3 # note\nATOM N MET A 1 1 2 3 ATOM N MET A 2 4 5 6\n"
        "ATOM N MET\nA 1 1 2 3\n;text\n;\nMET A 1 1 2 3\nATOM N MET A data_ 1 2 3\n"
        "ATOM N MET A 1 1 2 #3\n4\nATOM N_1 MET A 1 1 2 3\n",
        // Values across the 64-byte words of the masks, a line past them,
        // digits past the word-at-a-time reading, numbers at the line end.
        "ATOM " + long_value + " MET A 1 1.25 2 3\n" + "ATOM N MET A 1" + wide + "1 2 3\n" +
            "ATOM N MET A 123456789012 123456789.5 -0.123456789 12345678\n" +
            "ATOM N MET A 1 1 2 3.5\nATOM N MET A 1 1 2 -7\n",
        // A row cut short by the end of the file.
        "ATOM N MET A 1 1 2 3\nATOM N MET A 1 1 2\n",
    };
    for (const std::string& text : rows) {
        const std::string file = with_short_loop(text);
        EXPECT_EQ(difference(read_text(file, true), read_text(file, false)), "") << text;
    }
    // Every real file of the tests, whole.
    std::size_t real_rows = 0;
    const std::filesystem::path root = std::filesystem::path(RINGCONF_SOURCE_DIR) / "tests/data/mmcif";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string();
        if (path.find(".cif") == std::string::npos) continue;
        Line_reader fast_lines;
        Line_reader general_lines;
        ASSERT_TRUE(fast_lines.open(path)) << path;
        ASSERT_TRUE(general_lines.open(path)) << path;
        const Mmcif_reading fast = read_rows(fast_lines, true);
        real_rows += fast.rows.size();
        EXPECT_EQ(difference(fast, read_rows(general_lines, false)), "") << path;
    }
    EXPECT_GT(real_rows, 50000u);
}

// The columns as gemmi writes them: no group, the coordinates in a row.
const char gemmi_header[] =
    "loop_\n"
    "_atom_site.id\n"
    "_atom_site.type_symbol\n"
    "_atom_site.label_atom_id\n"
    "_atom_site.label_alt_id\n"
    "_atom_site.label_comp_id\n"
    "_atom_site.label_asym_id\n"
    "_atom_site.label_entity_id\n"
    "_atom_site.label_seq_id\n"
    "_atom_site.pdbx_PDB_ins_code\n"
    "_atom_site.Cartn_x\n"
    "_atom_site.Cartn_y\n"
    "_atom_site.Cartn_z\n"
    "_atom_site.occupancy\n"
    "_atom_site.B_iso_or_equiv\n"
    "_atom_site.pdbx_formal_charge\n"
    "_atom_site.auth_seq_id\n"
    "_atom_site.auth_asym_id\n"
    "_atom_site.pdbx_PDB_model_num\n";

struct Interest_reading {
    testing_support::Mmcif_reading reading;
    bool models_differ = false;
};

template <typename Source>
Interest_reading read_with_interest(Source& lines, const Mmcif_row_interest* interest,
                                    bool wide_scan = true) {
    Mmcif_atom_site_reader<Source> reader(lines, true, wide_scan);
    reader.set_row_interest(interest);
    Interest_reading result;
    Mmcif_atom atom;
    while (reader.next(atom)) result.reading.rows.push_back(testing_support::copy_row(atom));
    result.reading.status = reader.status();
    result.reading.stop_line = reader.stop_line();
    result.models_differ = reader.models_differ();
    return result;
}

Interest_reading read_with_interest(const std::string& text, const Mmcif_row_interest* interest) {
    testing_support::String_lines lines(text);
    return read_with_interest(lines, interest);
}

// Rows passed over or handed out (a null interest: every row) straight
// from the bytes a reader has read ahead, in pieces of any size and with
// either scan, must leave exactly what the line by line reading leaves.
// "" when that holds.
std::string buffered_difference(const std::string& text, const Mmcif_row_interest* interest) {
    const Interest_reading by_lines = read_with_interest(text, interest);
    const std::vector<bool> scans = Mmcif_atom_site_parser::processor_has_wide_scan()
                                        ? std::vector<bool>{false, true}
                                        : std::vector<bool>{false};
    for (const bool wide : scans) {
        for (const std::size_t piece : {1, 61, 200, 32 * 1024}) {
            testing_support::String_buffer buffer(text, piece);
            const Interest_reading buffered = read_with_interest(buffer, interest, wide);
            const std::string how = (wide ? "wide scan" : "portable scan") +
                                    std::string(", piece ") + std::to_string(piece) + ": ";
            const std::string rows = difference(by_lines.reading, buffered.reading);
            if (!rows.empty()) return how + rows;
            if (by_lines.models_differ != buffered.models_differ) return how + "several models";
        }
    }
    return "";
}

// With an interest, the rows handed out are those of the whole reading
// that the interest wants or whose coordinates do not read (and rows that
// do not fill a line), in order and field for field; the ending and the
// note of several models are the whole reading's. "" when that holds.
std::string interest_difference(const std::string& text, const Mmcif_row_interest& interest) {
    const Mmcif_reading all = read_text(text);
    const Interest_reading some = read_with_interest(text, &interest);
    if (all.status != some.reading.status) return "status";
    if (all.stop_line != some.reading.stop_line) return "stop line";
    bool several = false;
    int first_model = 0;
    bool have_first = false;
    std::size_t next = 0;
    for (const testing_support::Mmcif_row& row : all.rows) {
        if (row.is_record) {
            if (!have_first) {
                first_model = row.model_number;
                have_first = true;
            } else if (row.model_number != first_model) {
                several = true;
            }
        }
        const bool must = !row.coordinates_read || interest.wanted(row.residue_name, row.atom_name);
        Mmcif_reading one;
        one.rows.push_back(row);
        Mmcif_reading other;
        if (next < some.reading.rows.size()) other.rows.push_back(some.reading.rows[next]);
        if (difference(one, other).empty()) {
            ++next;
        } else if (must) {
            return "row of line " + std::to_string(row.line_number) + " not handed out";
        }
    }
    if (next != some.reading.rows.size()) return "rows handed out that the whole reading lacks";
    if (several != some.models_differ) return "several models";
    return "";
}

// Rows that an interest lets pass are checked as the rows handed out are
// read: the quick way past the common rows must decide as the full reading
// on every shape of line, value and number near its limits.
TEST(MmcifReader, RowsPassedOverAreThoseTheInterestLeavesWithReadableCoordinates) {
    const std::vector<std::string> coordinates = {
        "1.5", "-12.25", "141.276", "-1234.56", "12345678", "-1234567", "-12345678", "123456789",
        ".5", "-.5", "5.", "-5.", ".", "-", "-.", "1.2.3", "--1", "+1.5", "1e5", "1.5(3)", "inf",
        "nan", "0x10", "1,5", "?", "'1.5'", "12a", "00000000000000000000000001.5", "1-2",
        "12345678x", "-1234567x"};
    const std::vector<std::string> models = {"1", "2", "0", "+1", "01", "-3", "1.0", "?", ".",
                                             "x", "12345678901", "2147483648", "'1'"};
    const std::vector<std::string> names = {"CG", "CD1", "N", "CA", "C1'", "?", ".", "CG1"};
    const std::vector<std::string> residues = {"PHE", "PRO", "LYS", "HOH", "?", "PH8", "LONGNAME"};
    std::mt19937 random(11);
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    const auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    std::string gemmi_rows;
    std::string group_rows;
    for (int i = 1; i <= 3000; ++i) {
        std::string x = chance(70) ? "1.5" : pick(coordinates);
        std::string y = chance(70) ? "-22.125" : pick(coordinates);
        std::string z = chance(70) ? "3.75" : pick(coordinates);
        std::string model = chance(80) ? "1" : pick(models);
        std::string atom = pick(names);
        std::string residue = pick(residues);
        std::string id = std::to_string(i);
        if (chance(3)) id += std::string(64, '9');  // a value past a mask window
        if (chance(2)) id = "&" + id;               // a byte the quick way leaves
        std::string gap = chance(5) ? "\t" : " ";
        std::string line = id + " C " + atom + " . " + residue + " A 1 " + std::to_string(i % 7) +
                           " ?" + gap + x + " " + y + " " + z + " 1 20.5 ? 5 A " + model;
        if (chance(3)) line += std::string(70, ' ');  // past 128 bytes
        if (chance(2)) line += "\r";
        gemmi_rows += line + "\n";
        const std::string group = chance(80) ? "ATOM" : pick({"HETATM", "ANISOU", "?", "TER"});
        group_rows += group + " " + id + " C " + atom + " . " + residue + " A 1 7 ? " + x + " " +
                      y + " " + z + " 1 20 ? 7 " + residue + " A " + atom + " " + model + "\n";
    }
    // Coordinates that end near the 64 bits of a window from x's start,
    // with text past that a decimal lacks.
    for (std::size_t gap = 1; gap < 40; ++gap) {
        for (const char* z : {"3.75", "3.7x", "3.75.5", "-3"}) {
            gemmi_rows += "7 C N . LYS A 1 1 ? 1.5 -2.5" + std::string(gap, ' ') + z +
                          " 1 2 ? 5 A 1\n";
        }
    }
    gemmi_rows += "1 C N . LYS A 1 1 ? 1 2 3 1 2 ? 5 A 1\n";  // short lines
    gemmi_rows += "1 C N . LYS A 1 1 ? 1 2 3 1 2 ? 5 A\n";    // a row cut short

    Name_table table;
    table.add_variant("PHE", {"CG", "CD1", "CE1", "CZ", "CE2", "CD2"});
    table.add_variant("PH8", {"CG", "CD1", "CE1", "CZ", "CE2", "CD2"});
    table.add_variant("LONGNAME", {"C1", "C2", "C3", "C4", "C5", "C6"});
    Mmcif_row_interest none;
    none.set(atom_name_filter(nullptr, 6));
    const Mmcif_row_interest* const nullptr_interest = nullptr;  // every row handed out
    Mmcif_row_interest ring;
    ring.set(atom_name_filter(table.find("PHE"), 6));
    Mmcif_row_interest listed;
    listed.set(residue_name_filter(table));
    // Files whose only other model numbers stand on rows passed over (or,
    // with no interest, handed out from the bytes read ahead: rows follow,
    // so that it is not among the last bytes, which wait for more).
    const std::string one_model_row = "1 C N . LYS A 1 1 ? 1.5 2.5 3.5 1 2 ? 5 A 1\n";
    for (const std::string& model : {std::string("2"), std::string(70, '0') + "1", std::string("+1"),
                                     std::string("01")}) {
        const std::string file = std::string("data_T\n") + gemmi_header + one_model_row +
                                 "2 C CA . LYS A 1 1 ? 1.5 2.5 3.5 1 2 ? 5 A " + model + "\n" +
                                 one_model_row + one_model_row + one_model_row + one_model_row;
        EXPECT_EQ(interest_difference(file, none), "") << model;
        EXPECT_EQ(buffered_difference(file, &none), "") << model;
        EXPECT_EQ(buffered_difference(file, nullptr_interest), "") << model;
    }
    // Row lines with a byte that may open something else, among rows that
    // are passed over.
    for (const std::string& odd :
         {std::string("'N'"), std::string("\"N\""), std::string("'CG'"), std::string("\"CG\""),
          std::string("_N"), std::string("N#"), std::string("#N"), std::string("N_1")}) {
        // Rows after it, so that it is not among the last bytes, which wait
        // for more.
        std::string after;
        for (int i = 0; i < 5; ++i) after += one_model_row;
        const std::string file = std::string("data_T\n") + gemmi_header + one_model_row + "2 C " +
                                 odd + " . LYS A 1 1 ? 1.5 2.5 3.5 1 2 ? 5 A 1\n" + after;
        for (const Mmcif_row_interest* interest :
             std::initializer_list<const Mmcif_row_interest*>{&none, &ring, nullptr_interest}) {
            EXPECT_EQ(buffered_difference(file, interest), "") << odd;
        }
    }
    for (const std::string& file : {std::string("data_T\n") + gemmi_header + gemmi_rows,
                                    std::string("data_T\n") + full_header + group_rows}) {
        for (const Mmcif_row_interest* interest : {&none, &ring, &listed}) {
            EXPECT_EQ(interest_difference(file, *interest), "");
            EXPECT_EQ(buffered_difference(file, interest), "");
        }
        EXPECT_EQ(buffered_difference(file, nullptr_interest), "");
        // Some rows must have been passed over, some handed out.
        const std::size_t handed_out = read_with_interest(file, &none).reading.rows.size();
        EXPECT_GT(handed_out, 100u);
        EXPECT_LT(handed_out, 2000u);
    }
}

TEST(MmcifStart, FirstSignificantLineOpensADataBlock) {
    EXPECT_TRUE(is_mmcif_start("data_1ABC"));
    EXPECT_TRUE(is_mmcif_start("DATA_x\r"));
    EXPECT_TRUE(is_mmcif_start("  data_"));
    EXPECT_FALSE(is_mmcif_start("HEADER    data_"));
    EXPECT_FALSE(is_mmcif_start("data"));
    EXPECT_FALSE(is_mmcif_start(""));
}

}  // namespace
