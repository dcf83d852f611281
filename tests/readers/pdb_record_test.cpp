#include "readers/pdb_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reference_record_reader.h"

namespace {

using reference::Record;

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

// What reading the full record gives.
void read_whole(Record& r) {
    r.atom_name = " N  ";
    r.residue_name = "PRO";
    r.chain = "A";
    r.residue_number = 207;
    r.element = " N";
    r.x = 10.123;
    r.y = -5.456;
    r.z = 20.789;
    r.coordinates_read = true;
}

// The names read, the coordinates not.
void read_names(Record& r) {
    read_whole(r);
    r.problem = Record_problem::bad_coordinates;
    r.x = r.y = r.z = 0.0;
    r.coordinates_read = false;
}

// An atom holding the fields of another record, so that every field the
// reader leaves at its empty value shows.
Atom used_atom(const std::string& storage) {
    Atom atom;
    EXPECT_EQ(read_pdb_record(storage, atom), Record_problem::none);
    atom.line_number = 42;
    atom.model = 3;
    return atom;
}

TEST(PdbRecord, ReadTable) {
    const std::string blank8 = "        ";
    const struct {
        const char* what;
        std::string line;
        std::function<void(Record&)> expect;  // turns an empty record into the expected one
    } cases[] = {
        {"full record", full_record, read_whole},
        {"HETATM", with(full_record, 1, "HETATM"), read_whole},
        {"empty line", "", [](Record& r) { r.problem = Record_problem::too_short; }},
        {"52 characters", full_record.substr(0, 52),
         [](Record& r) { r.problem = Record_problem::too_short; }},
        {"53 characters: z from columns 47-53", full_record.substr(0, 53),
         [](Record& r) {
             read_whole(r);
             r.z = 20.78;
             r.element.clear();
         }},
        {"52 characters and a carriage return", full_record.substr(0, 52) + "\r",
         [](Record& r) {
             read_whole(r);
             r.z = 20.7;
             r.element.clear();
         }},
        {"77 characters: no element", full_record.substr(0, 77),
         [](Record& r) {
             read_whole(r);
             r.element.clear();
         }},
        {"78 characters: element", full_record.substr(0, 78), read_whole},
        {"a carriage return in column 78", full_record.substr(0, 77) + "\r",
         [](Record& r) {
             read_whole(r);
             r.element = " \r";
         }},
        {"longer than 80 characters", full_record + "   extra", read_whole},
        {"blank serial number", with(full_record, 7, "     "),
         [](Record& r) { r.problem = Record_problem::bad_serial; }},
        {"serial number no number", with(full_record, 7, "  abc"),
         [](Record& r) { r.problem = Record_problem::bad_serial; }},
        {"serial number followed by a letter", with(full_record, 7, "   1A"), read_whole},
        {"serial number left-aligned", with(full_record, 7, "1    "), read_whole},
        {"blank residue number is no error", with(full_record, 23, "    "),
         [](Record& r) {
             read_whole(r);
             r.residue_number = 0;
         }},
        {"negative residue number", with(full_record, 23, "  -7"),
         [](Record& r) {
             read_whole(r);
             r.residue_number = -7;
         }},
        {"two-letter residue name, right-aligned", with(full_record, 18, " MG"),
         [](Record& r) {
             read_whole(r);
             r.residue_name = " MG";
         }},
        {"name, alt location and insertion code kept as they stand",
         with(with(full_record, 13, "C 1'B"), 27, "X"),
         [](Record& r) {
             read_whole(r);
             r.atom_name = "C 1'";
             r.alt_location = "B";
             r.insertion_code = "X";
         }},
        {"blank x: y and z shift left", with(full_record, 31, blank8),
         [](Record& r) {
             read_names(r);
             r.x = -5.456;
             r.y = 20.789;
         }},
        {"all coordinates blank", with(full_record, 31, blank8 + blank8 + blank8), read_names},
        {"y no number", with(full_record, 39, "   abc  "),
         [](Record& r) {
             read_names(r);
             r.x = 10.123;
         }},
        {"numbers touching", with(full_record, 31, "  12.345-167.890-120.000"),
         [](Record& r) {
             read_whole(r);
             r.x = 12.345;
             r.y = -167.89;
             r.z = -120.0;
         }},
        {"a digit where the next field starts continues the number",
         with(full_record, 31, "  12.3451234.5671234.567"),
         [](Record& r) {
             read_whole(r);
             r.x = 12.3451234;
             r.y = 0.5671234;
             r.z = 0.567;
         }},
        {"wider coordinates that still leave a blank", with(full_record, 31, " 1.5 -2 3e1      "),
         [](Record& r) {
             read_whole(r);
             r.x = 1.5;
             r.y = -2;
             r.z = 30;
         }},
    };

    const std::string other = with(full_record, 13, "XXXXXXXXXXXXXX");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record expected;
        c.expect(expected);
        // Both from a fresh atom and from one that held another record: no
        // field keeps a value of the earlier record.
        Atom fresh;
        const Record_problem fresh_problem = read_pdb_record(c.line, fresh);
        EXPECT_EQ(reference::differences(expected, fresh_problem, fresh), "");
        Atom used = used_atom(other);
        const Record_problem used_problem = read_pdb_record(c.line, used);
        EXPECT_EQ(reference::differences(expected, used_problem, used), "");
        // The line number and the model are the caller's.
        EXPECT_EQ(used.line_number, 42u);
        EXPECT_EQ(used.model, 3);
    }
}

TEST(PdbRecord, FieldsAreViewsIntoTheLine) {
    const std::string line = full_record;
    Atom atom;
    ASSERT_EQ(read_pdb_record(line, atom), Record_problem::none);
    EXPECT_EQ(atom.atom_name.data(), line.data() + 12);
    EXPECT_EQ(atom.residue_name.data(), line.data() + 17);
    EXPECT_EQ(atom.element.data(), line.data() + 76);
}

TEST(PdbRecord, RecordLinesStartWithAtomOrHetatmExactly) {
    const struct {
        std::string line;
        bool record;
    } cases[] = {
        {full_record, true},
        {with(full_record, 1, "HETATM"), true},
        {"ATOM  ", true},
        {"ATOM", false},
        {"HETAT", false},
        {with(full_record, 5, "S "), false},
        {with(full_record, 5, " X"), false},
        {with(full_record, 1, "atom  "), false},
        {with(full_record, 1, "HETATm"), false},
        {" " + full_record, false},
        {"ANISOU" + full_record.substr(6), false},
        {"REMARK   1 " + full_record.substr(11), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_pdb_atom_record(c.line), c.record) << '"' << c.line << '"';
    }
}

}  // namespace
