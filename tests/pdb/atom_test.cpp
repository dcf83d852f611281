#include "pdb/atom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "atom_compare.h"
#include "support/child_process.h"
#include "example_records.h"
#include "geometry/point_3D.h"
#include "stdout_capture.h"

namespace {

using testing_support::atom_differences;
using testing_support::Stdout_capture;

// A complete 80-column record:
//          1         2         3         4         5         6         7         8
// 12345678901234567890123456789012345678901234567890123456789012345678901234567890
// ATOM      1  N   PRO A 207      10.123  -5.456  20.789  1.00 25.00           N1+
const std::string full_record =
    "ATOM      1  N   PRO A 207      10.123  -5.456  20.789  1.00 25.00           N1+";

// The full record with `text` written over it from the 1-based column on.
std::string with(std::string line, std::size_t column, const std::string& text) {
    line.replace(column - 1, text.size(), text);
    return line;
}

// What reading the first `length` columns of the full record sets.
void read_through(Atom& a, std::size_t length) {
    a.record_type = 1;
    a.serial_number = 1;
    a.atom_name = " N  ";
    a.residue_name = "PRO";
    a.chain_id = 'A';
    a.residue_number = 207;
    a.coordinates = Point_3D(10.123, -5.456, 20.789);
    a.coordinates_read = true;
    if (length >= 60) {
        a.occupancy = 1.0;
        a.has_occupancy = true;
    }
    if (length >= 66) {
        a.temperature_factor = 25.0;
        a.has_temperature_factor = true;
    }
    if (length >= 78) a.element = " N";
    if (length >= 80) a.charge = "1+";
}

// Up to the coordinates, the coordinates themselves not read.
void read_names(Atom& a) {
    read_through(a, 80);
    a.coordinates = Point_3D();
    a.coordinates_read = false;
    a.occupancy = 0.0;
    a.has_occupancy = false;
    a.temperature_factor = 0.0;
    a.has_temperature_factor = false;
    a.element = "  ";
    a.charge = "  ";
}

struct Read_case {
    const char* what;
    std::string line;
    std::string output;                  // standard output, with line number 42
    std::function<void(Atom&)> expect;  // turns a fresh atom into the expected one
};

TEST(AtomTest, ConstructionValues) {
    const Atom a;
    EXPECT_EQ(a.coordinates.x, 0.0);
    EXPECT_EQ(a.coordinates.y, 0.0);
    EXPECT_EQ(a.coordinates.z, 0.0);
    EXPECT_EQ(a.record_type, 0);
    EXPECT_EQ(a.serial_number, 0);
    EXPECT_EQ(a.get_atom_name(), "    ");
    EXPECT_EQ(a.alt_location, ' ');
    EXPECT_EQ(a.get_residue_name(), "   ");
    EXPECT_EQ(a.chain_id, ' ');
    EXPECT_EQ(a.get_residue_number(), 0);
    EXPECT_EQ(a.insertion_code, ' ');
    EXPECT_EQ(a.occupancy, 0.0);
    EXPECT_EQ(a.temperature_factor, 0.0);
    EXPECT_EQ(a.element, "  ");
    EXPECT_EQ(a.charge, "  ");
    EXPECT_FALSE(a.has_occupancy);
    EXPECT_FALSE(a.has_temperature_factor);
    EXPECT_FALSE(a.has_coordinates());
}

TEST(AtomTest, ReadEntryTable) {
    const std::string too_short = "The line number 42 is too short!\n";
    const std::string bad_serial = "Line 42: Error reading atom number!\n";
    const std::string bad_coordinates = "Line 42: Error while reading coordinates!\n";
    const std::string blank8 = "        ";

    const std::vector<Read_case> cases = {
        {"full record", full_record, "", [](Atom& a) { read_through(a, 80); }},
        {"HETATM", with(full_record, 1, "HETATM"), "",
         [](Atom& a) {
             read_through(a, 80);
             a.record_type = 2;
         }},
        {"empty line", "", too_short, [](Atom&) {}},
        {"52 characters", full_record.substr(0, 52), too_short, [](Atom&) {}},
        {"53 characters: z from columns 47-53", full_record.substr(0, 53), "",
         [](Atom& a) {
             read_through(a, 53);
             a.coordinates.z = 20.78;
         }},
        {"52 characters and a carriage return", full_record.substr(0, 52) + "\r", "",
         [](Atom& a) {
             read_through(a, 53);
             a.coordinates.z = 20.7;
         }},
        {"a carriage return as column 80", full_record.substr(0, 79) + "\r", "",
         [](Atom& a) {
             read_through(a, 80);
             a.charge = "1\r";
         }},
        {"ATOM followed by other text", with(full_record, 5, "S "), "", [](Atom&) {}},
        {"ATOM followed by one blank", with(full_record, 5, " X"), "", [](Atom&) {}},
        {"lower-case record name", with(full_record, 1, "atom  "), "", [](Atom&) {}},
        {"other record", "REMARK   1 " + full_record.substr(11), "", [](Atom&) {}},
        {"blank serial number", with(full_record, 7, "     "), bad_serial,
         [](Atom& a) { a.record_type = 1; }},
        {"serial number no number", with(full_record, 7, "  abc"), bad_serial,
         [](Atom& a) { a.record_type = 1; }},
        {"serial number followed by a letter", with(full_record, 7, "   1A"), "",
         [](Atom& a) { read_through(a, 80); }},
        {"blank residue number is no error", with(full_record, 23, "    "), "",
         [](Atom& a) {
             read_through(a, 80);
             a.residue_number = 0;
         }},
        {"two-letter residue name, right-aligned", with(full_record, 18, " MG"), "",
         [](Atom& a) {
             read_through(a, 80);
             a.residue_name = " MG";
         }},
        {"name, alt location and insertion code kept as they stand",
         with(with(full_record, 13, "C 1'B"), 27, "X"), "",
         [](Atom& a) {
             read_through(a, 80);
             a.atom_name = "C 1'";
             a.alt_location = 'B';
             a.insertion_code = 'X';
         }},
        {"blank x: y and z shift left", with(full_record, 31, blank8), bad_coordinates,
         [](Atom& a) {
             read_names(a);
             a.coordinates.x = -5.456;
             a.coordinates.y = 20.789;
         }},
        {"all coordinates blank", with(full_record, 31, blank8 + blank8 + blank8),
         bad_coordinates, [](Atom& a) { read_names(a); }},
        {"y no number", with(full_record, 39, "   abc  "), bad_coordinates,
         [](Atom& a) {
             read_names(a);
             a.coordinates.x = 10.123;
         }},
        {"numbers touching", with(full_record, 31, "  12.345-167.890-120.000"), "",
         [](Atom& a) {
             read_through(a, 80);
             a.coordinates = Point_3D(12.345, -167.89, -120.0);
         }},
        {"59 characters: no occupancy", full_record.substr(0, 59), "",
         [](Atom& a) { read_through(a, 59); }},
        {"60 characters: occupancy", full_record.substr(0, 60), "",
         [](Atom& a) { read_through(a, 60); }},
        {"66 characters: temperature factor", full_record.substr(0, 66), "",
         [](Atom& a) { read_through(a, 66); }},
        {"77 characters: no element", full_record.substr(0, 77), "",
         [](Atom& a) { read_through(a, 77); }},
        {"78 characters: element", full_record.substr(0, 78), "",
         [](Atom& a) { read_through(a, 78); }},
        {"79 characters: no charge", full_record.substr(0, 79), "",
         [](Atom& a) { read_through(a, 79); }},
        {"longer than 80 characters", full_record + "   extra", "",
         [](Atom& a) { read_through(a, 80); }},
        {"blank occupancy", with(full_record, 55, "      "), "",
         [](Atom& a) {
             read_through(a, 80);
             a.occupancy = 0.0;
             a.has_occupancy = false;
         }},
        {"temperature factor no number", with(full_record, 61, "  ?   "), "",
         [](Atom& a) {
             read_through(a, 80);
             a.temperature_factor = 0.0;
             a.has_temperature_factor = false;
         }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Atom expected;
        expected.set_line_number(42);
        c.expect(expected);

        Atom actual;
        actual.set_line_number(42);
        Stdout_capture capture;
        actual.read_entry(c.line);
        EXPECT_EQ(capture.text(), c.output);
        // Each message is one line, flushed as soon as it is written.
        const std::vector<std::size_t> flushed_at =
            c.output.empty() ? std::vector<std::size_t>{} : std::vector<std::size_t>{c.output.size()};
        EXPECT_EQ(capture.flushes(), flushed_at);
        EXPECT_EQ(atom_differences(expected, actual), "");
    }
}

TEST(AtomTest, MessagesCarryTheLineNumber) {
    Atom a;
    a.set_line_number(18446744073709551615ULL);
    Stdout_capture capture;
    a.read_entry(std::string("ATOM"));
    a.read_entry(with(full_record, 7, "     "));
    a.read_entry(with(full_record, 31, std::string(24, ' ')));
    EXPECT_EQ(capture.text(),
              "The line number 18446744073709551615 is too short!\n"
              "Line 18446744073709551615: Error reading atom number!\n"
              "Line 18446744073709551615: Error while reading coordinates!\n");
}

// Read a real record, write it back: the same 80 columns.
TEST(AtomTest, WriteEntryGivesBackRealRecords) {
    const auto records = testing_support::example_pdb_lines(testing_support::source_dir(), true);
    ASSERT_GT(records.size(), 100u);
    for (const auto& line : records) {
        Atom a;
        Stdout_capture capture;
        a.read_entry(line);
        ASSERT_EQ(capture.text(), "") << line;
        std::ostringstream out;
        a.write_entry(out);
        // Columns that are not read come back blank (older files keep a
        // segment identifier in 73-76); a 78-column line gains a blank charge.
        std::string expected = line;
        expected.resize(80, ' ');
        for (const std::size_t column : {12, 21, 28, 29, 30}) expected[column - 1] = ' ';
        expected.replace(66, 10, 10, ' ');
        EXPECT_EQ(out.str(), expected + "\n");
    }
}

TEST(AtomTest, WriteEntryReformatsNumbersToTheirWidths) {
    std::string line(80, ' ');
    line = with(line, 1, "HETATM12   ");
    line = with(line, 13, "C1  ABEG B5   ");
    line = with(line, 31, "1.5 -2 3e1");
    line = with(line, 55, "1     7.25");
    line = with(line, 77, "C");
    Atom a;
    a.read_entry(line);
    ASSERT_TRUE(a.has_coordinates());

    std::ostringstream out;
    out << std::setprecision(2) << std::scientific;
    a.write_entry(out);
    EXPECT_EQ(out.str(), std::string("HETATM") + "   12" + " " + "C1  " + "A" + "BEG" + " " + "B" +
                             "   5" + " " + "   " + "   1.500" + "  -2.000" + "  30.000" + "  1.00" +
                             "  7.25" + std::string(10, ' ') + "C " + "  " + "\n");
    // The caller's formatting is left as it was.
    out.str("");
    out << 1.5;
    EXPECT_EQ(out.str(), "1.50e+00");
}

TEST(AtomTest, WriteEntryWritesWideValuesWhole) {
    Atom a;
    a.read_entry(full_record);
    a.serial_number = 1234567;
    a.coordinates = Point_3D(-12345.6789, 0.0, 1e6);
    a.occupancy = 123.456;
    std::ostringstream out;
    a.write_entry(out);
    EXPECT_EQ(out.str(), std::string("ATOM  ") + "1234567" + " " + " N  " + " " + "PRO" + " " + "A" +
                             " 207" + " " + "   " + "-12345.679" + "   0.000" + "1000000.000" +
                             "123.46" + " 25.00" + std::string(10, ' ') + " N" + "1+" + "\n");
}

TEST(AtomTest, WriteEntryLeavesOutUnreadNumbers) {
    Atom a;
    a.read_entry(full_record.substr(0, 54));
    std::ostringstream out;
    a.write_entry(out);
    // Occupancy, temperature factor, the unused columns, element and charge.
    EXPECT_EQ(out.str(), full_record.substr(0, 54) + std::string(6 + 6 + 10 + 2 + 2, ' ') + "\n");
}

TEST(AtomTest, WriteEntryOfAnAtomWithoutRecordTypeWritesNothing) {
    std::ostringstream out;
    Atom fresh;
    fresh.write_entry(out);

    Atom other;
    other.read_entry(with(full_record, 1, "ANISOU"));
    other.write_entry(out);
    EXPECT_EQ(out.str(), "");
}

TEST(AtomTest, Print) {
    Atom a;
    a.read_entry(with(full_record, 31, "1234.5678-0.00001 -7.000"));
    Stdout_capture capture;
    std::ostream& result = a.print();
    EXPECT_EQ(&result, &std::cout);
    EXPECT_EQ(capture.text(), "1  N   [1234.57, -1e-05, -7]  N\n");
    EXPECT_EQ(capture.flushes(), std::vector<std::size_t>{capture.text().size()});
}

TEST(AtomTest, ServesAsAPoint) {
    Atom a;
    a.read_entry(full_record);
    Atom b;
    b.read_entry(with(with(full_record, 31, "  11.123"), 47, "  22.789"));
    EXPECT_DOUBLE_EQ(Point_3D::distance_from(a, b), std::sqrt(5.0));
}

}  // namespace
