// Record numbers come in a few common shapes that are read by shortcuts;
// every shape, common or not, must give what stream extraction from the
// columns gives. A reference reader built on string streams parses many
// generated records, and every field, flag and message must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "pdb/atom.h"

namespace {

struct Reference {
    int record_type = 0;
    int serial_number = 0;
    std::string atom_name = "    ";
    std::string residue_name = "   ";
    int residue_number = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    bool coordinates_read = false;
    double occupancy = 0.0, temperature_factor = 0.0;
    bool has_occupancy = false, has_temperature_factor = false;
    std::string element = "  ", charge = "  ";
    std::string message;
};

template <typename T>
bool stream_read(const std::string& text, T& value) {
    std::istringstream in(text);
    in >> value;
    return !in.fail();
}

// Straight from the column rules, with string streams.
Reference reference_parse(const std::string& line) {
    Reference r;
    if (line.size() <= 52) {
        r.message = "The line number 7 is too short!\n";
        return r;
    }
    const std::string type = line.substr(0, 6);
    if (type == "ATOM  ") {
        r.record_type = 1;
    } else if (type == "HETATM") {
        r.record_type = 2;
    } else {
        return r;
    }
    if (!stream_read(line.substr(6, 5), r.serial_number)) {
        r.message = "Line 7: Error reading atom number!\n";
        return r;
    }
    r.atom_name = line.substr(12, 4);
    r.residue_name = line.substr(17, 3);
    stream_read(line.substr(22, 4), r.residue_number);
    std::istringstream span(line.substr(30, 24));
    if (!(span >> r.x) || !(span >> r.y) || !(span >> r.z)) {
        r.message = "Line 7: Error while reading coordinates!\n";
        return r;
    }
    r.coordinates_read = true;
    if (line.size() >= 60) r.has_occupancy = stream_read(line.substr(54, 6), r.occupancy);
    if (line.size() >= 66)
        r.has_temperature_factor = stream_read(line.substr(60, 6), r.temperature_factor);
    if (line.size() >= 78) r.element = line.substr(76, 2);
    if (line.size() >= 80) r.charge = line.substr(78, 2);
    return r;
}

std::uint64_t bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

class Record_maker {
public:
    explicit Record_maker(std::uint64_t seed) : random(seed) {}

    std::string line() {
        std::string s = pick(4) == 0 ? "HETATM" : "ATOM  ";
        s += integer_field(5);
        s += "  CA  ALA A";
        s += integer_field(4);
        s += "    ";
        s += decimal_field(8, 3) + decimal_field(8, 3) + decimal_field(8, 3);
        s += decimal_field(6, 2) + decimal_field(6, 2);
        s += "           C  ";
        if (pick(5) == 0) s.resize(53 + pick(30));
        return s;
    }

private:
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random() % n); }

    std::string noise(std::size_t width) {
        static const char alphabet[] = " 0123456789.-+eEx";
        std::string s;
        for (std::size_t i = 0; i < width; ++i) s += alphabet[pick(sizeof alphabet - 1)];
        return s;
    }

    std::string integer_field(std::size_t width) {
        if (pick(4) == 0) return noise(width);
        std::ostringstream out;
        long limit = 1;
        for (std::size_t i = 0; i < width; ++i) limit *= 10;
        out.width(static_cast<std::streamsize>(width));
        out << static_cast<long>(pick(static_cast<std::size_t>(limit))) - (pick(2) ? 0 : limit / 10);
        return out.str().substr(0, width);
    }

    // Mostly well-formed right-aligned fixed-point numbers of every width,
    // some that fill the field (and touch their neighbours), some noise.
    std::string decimal_field(std::size_t width, int decimals) {
        if (pick(5) == 0) return noise(width);
        double scale = 1.0;
        for (int i = 0; i < decimals; ++i) scale *= 10.0;
        const double top = pick(3) == 0 ? 9999999.0 : 99999.0;
        const double value = static_cast<double>(pick(static_cast<std::size_t>(top))) / scale;
        std::ostringstream out;
        out.setf(std::ios::fixed);
        out.precision(pick(6) == 0 ? decimals + 1 : decimals);
        out.width(static_cast<std::streamsize>(width));
        out << (pick(2) ? value : -value);
        std::string s = out.str();
        return s.size() > width ? s.substr(s.size() - width) : s;
    }

    std::mt19937_64 random;
};

}  // namespace

// Sends standard output into a string while it lives.
class Capture_cout {
public:
    Capture_cout() : saved(std::cout.rdbuf(text.rdbuf())) {}
    ~Capture_cout() { std::cout.rdbuf(saved); }
    std::string take() {
        std::string s = text.str();
        text.str(std::string());
        return s;
    }

private:
    std::ostringstream text;
    std::streambuf* saved;
};

TEST(AtomFieldShapes, GeneratedRecordsReadAsStreamsReadThem) {
    Record_maker maker(2024);
    Capture_cout capture;
    for (int round = 0; round < 100000; ++round) {
        const std::string line = maker.line();
        const Reference expected = reference_parse(line);
        Atom atom;
        atom.set_line_number(7);
        atom.read_entry(line);
        const std::string message = capture.take();

        SCOPED_TRACE('"' + line + '"');
        ASSERT_EQ(message, expected.message);
        ASSERT_EQ(atom.record_type, expected.record_type);
        ASSERT_EQ(atom.serial_number, expected.serial_number);
        ASSERT_EQ(atom.atom_name, expected.atom_name);
        ASSERT_EQ(atom.residue_name, expected.residue_name);
        ASSERT_EQ(atom.residue_number, expected.residue_number);
        ASSERT_EQ(atom.has_coordinates(), expected.coordinates_read);
        ASSERT_EQ(bits(atom.coordinates.x), bits(expected.x));
        ASSERT_EQ(bits(atom.coordinates.y), bits(expected.y));
        ASSERT_EQ(bits(atom.coordinates.z), bits(expected.z));
        ASSERT_EQ(atom.has_occupancy, expected.has_occupancy);
        ASSERT_EQ(bits(atom.occupancy), bits(expected.occupancy));
        ASSERT_EQ(atom.has_temperature_factor, expected.has_temperature_factor);
        ASSERT_EQ(bits(atom.temperature_factor), bits(expected.temperature_factor));
        ASSERT_EQ(atom.element, expected.element);
        ASSERT_EQ(atom.charge, expected.charge);
    }
}
