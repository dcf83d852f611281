// Record numbers come in a few common shapes that are read by shortcuts;
// every shape, common or not, must give what stream extraction from the
// columns gives. A reference reader built on string streams parses many
// generated records, and every field and problem must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "readers/pdb_record.h"
#include "reference_record_reader.h"

namespace {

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

TEST(PdbRecordFieldShapes, GeneratedRecordsReadAsStreamsReadThem) {
    Record_maker maker(2024);
    for (int round = 0; round < 100000; ++round) {
        const std::string line = maker.line();
        Atom atom;
        const Record_problem problem = read_pdb_record(line, atom);
        ASSERT_EQ(reference::differences(reference::read_record(line), problem, atom), "")
            << '"' << line << '"';
        ASSERT_EQ(check_pdb_record(line), problem) << '"' << line << '"';
    }
}
