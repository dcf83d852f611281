#include "analysers/conformation_descriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "analysers/puckering.h"
#include "cremer_pople_reference.h"
#include "ring_geometry.h"

namespace {

using ring_geometry::code_displacements;
using ring_geometry::regular_ring;

Puckering of(const std::vector<Point_3D>& points) {
    return cremer_pople(points.data(), points.size());
}

std::string descriptor_of(const std::vector<Point_3D>& points) {
    return std::string(conformation_descriptor(of(points), points.size()));
}

// The codes in phi order, bin k centred on k times the bin width.
const std::vector<std::string> six_low = {"1E", "1H2", "E2", "3H2", "3E", "3H4",
                                          "E4", "5H4", "5E", "5H6", "E6", "1H6"};
const std::vector<std::string> six_middle = {"1,4B", "1S5", "B2,5", "6S2", "3,6B", "3S1",
                                             "B1,4", "5S1", "2,5B", "2S6", "B3,6", "1S3"};
const std::vector<std::string> six_high = {"4E", "4H5", "E5", "6H5", "6E", "6H1",
                                           "E1", "2H1", "2E", "2H3", "E3", "4H3"};
const std::vector<std::string> five = {"1E",  "1T2", "E2",  "3T2", "3E",  "3T4", "E4",
                                       "5T4", "5E",  "5T1", "E1",  "2T1", "2E",  "2T3",
                                       "E3",  "4T3", "4E",  "4T5", "E5",  "1T5"};

double angle_difference(double a, double b) {
    const double d = std::fmod(a - b, 360.0);
    return d >= 180.0 ? d - 360.0 : (d < -180.0 ? d + 360.0 : d);
}

// Each code built as its own pattern of lifted and lowered atoms on a regular
// ring (lifted meaning towards the mean-plane normal) lands at the centre of
// its own bin, for small and large puckers.
TEST(ConformationDescriptor, EveryCodeOfTheTablesLandsInItsOwnBin) {
    const struct {
        const std::vector<std::string>* codes;
        std::size_t n;
        double theta_low, theta_high;
    } tables[] = {{&six_low, 6, 22.5, 67.5},
                  {&six_middle, 6, 67.5, 112.5},
                  {&six_high, 6, 112.5, 157.5},
                  {&five, 5, 0.0, 0.0}};
    for (const double h : {0.25, 0.7}) {
        for (const auto& table : tables) {
            const double width = 360.0 / static_cast<double>(table.codes->size());
            for (std::size_t k = 0; k < table.codes->size(); ++k) {
                const std::string& code = (*table.codes)[k];
                SCOPED_TRACE(code + " lifted by " + std::to_string(h));
                const Puckering p = of(regular_ring(code_displacements(code, table.n, h)));
                EXPECT_NEAR(angle_difference(p.phi, width * static_cast<double>(k)), 0.0, 1e-6);
                if (table.n == 6) {
                    EXPECT_GE(p.theta, table.theta_low);
                    EXPECT_LT(p.theta, table.theta_high);
                }
                EXPECT_EQ(conformation_descriptor(p, table.n), code);
            }
        }
        for (const std::string code : {"1C4", "3C6", "5C2", "4C1", "2C5", "6C3"}) {
            SCOPED_TRACE(code);
            const Puckering p = of(regular_ring(code_displacements(code, 6, h)));
            const bool odd_above = (code[0] - '0') % 2 == 1;
            EXPECT_NEAR(p.theta, odd_above ? 0.0 : 180.0, 1e-6);
            EXPECT_EQ(conformation_descriptor(p, 6), odd_above ? "1C4" : "4C1");
        }
    }
}

// A bin is [c - w/2, c + w/2); each theta edge belongs to the band above it.
TEST(ConformationDescriptor, BinEdges) {
    const auto below = [](double v) { return std::nextafter(v, -1000.0); };
    const auto six = [](double theta, double phi) {
        return conformation_descriptor({0.0, phi, 0.0, 0.5, theta, phi, 0.0}, 6);
    };
    const auto five_ring = [](double phi) {
        return conformation_descriptor({0.5, phi, 0.0, 0.5, 0.0, phi, 0.0}, 5);
    };
    EXPECT_EQ(six(below(22.5), 0.0), "1C4");
    EXPECT_EQ(six(22.5, 0.0), "1E");
    EXPECT_EQ(six(below(67.5), 0.0), "1E");
    EXPECT_EQ(six(67.5, 0.0), "1,4B");
    EXPECT_EQ(six(below(112.5), 0.0), "1,4B");
    EXPECT_EQ(six(112.5, 0.0), "4E");
    EXPECT_EQ(six(below(157.5), 0.0), "4E");
    EXPECT_EQ(six(157.5, 0.0), "4C1");
    EXPECT_EQ(six(180.0, 0.0), "4C1");
    EXPECT_EQ(six(0.0, 0.0), "1C4");

    EXPECT_EQ(six(90.0, below(15.0)), "1,4B");
    EXPECT_EQ(six(90.0, 15.0), "1S5");
    EXPECT_EQ(six(90.0, below(45.0)), "1S5");
    EXPECT_EQ(six(90.0, 45.0), "B2,5");
    EXPECT_EQ(six(90.0, below(345.0)), "1S3");
    EXPECT_EQ(six(90.0, 345.0), "1,4B");
    EXPECT_EQ(six(90.0, below(360.0)), "1,4B");

    EXPECT_EQ(five_ring(below(9.0)), "1E");
    EXPECT_EQ(five_ring(9.0), "1T2");
    EXPECT_EQ(five_ring(below(27.0)), "1T2");
    EXPECT_EQ(five_ring(27.0), "E2");
    EXPECT_EQ(five_ring(below(351.0)), "1T5");
    EXPECT_EQ(five_ring(351.0), "1E");
    // phi outside [0, 360) is taken modulo 360.
    EXPECT_EQ(five_ring(360.0 + 18.0), "1T2");
    EXPECT_EQ(five_ring(-18.0), "1T5");

    EXPECT_EQ(conformation_descriptor({0.0, 0.0, 0.0, below(0.1), 90.0, 0.0, 0.0}, 6), "planar");
    EXPECT_EQ(conformation_descriptor({0.0, 0.0, 0.0, 0.1, 90.0, 0.0, 0.0}, 6), "1,4B");
    EXPECT_EQ(conformation_descriptor({below(0.1), 0.0, 0.0, below(0.1), 0.0, 0.0, 0.0}, 5),
              "planar");
}

TEST(ConformationDescriptor, PublishedAndRealSugarRings) {
    const std::vector<Point_3D> glucose = {{13.514, 35.268, 28.769}, {14.424, 34.676, 29.808},
                                           {15.955, 34.650, 29.541}, {16.322, 34.593, 28.056},
                                           {15.090, 34.392, 27.191}, {14.034, 35.297, 27.467}};
    EXPECT_EQ(descriptor_of(glucose), "2,5B");
    int sugars = 0;
    for (const auto& ring : cremer_pople_reference::load()) {
        if (ring.residue != "NAG") continue;
        ++sugars;
        EXPECT_EQ(descriptor_of(ring.points), "4C1") << ring.file;
    }
    EXPECT_EQ(sugars, 2);
}

// The reference table names the class of each ring in lower case.
TEST(ConformationDescriptor, RealRingsHaveTheReferenceClass) {
    for (const auto& ring : cremer_pople_reference::load()) {
        SCOPED_TRACE(ring.file + " " + ring.atom_names);
        std::string expected = ring.fine_class;
        for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(descriptor_class(descriptor_of(ring.points)), expected);
    }
}

// The code of a ring listed differently, written for the new numbering:
// position k of the old list is position map(k) of the new one, and a
// reversed list also swaps above and below (its normal points the other way).
std::string renumbered(const std::string& code, std::size_t n, bool reverse) {
    std::vector<int> above, below;
    std::vector<int>* side = &above;
    char letter = '\0';
    for (const char c : code) {
        if (c >= '1' && c <= '9') {
            const int k = c - '1';
            const int n_int = static_cast<int>(n);
            side->push_back(reverse ? (n_int - k) % n_int : (k + n_int - 1) % n_int);
        } else if (c != ',') {
            letter = c;
            side = &below;
        }
    }
    if (reverse) std::swap(above, below);
    std::sort(above.begin(), above.end());
    std::sort(below.begin(), below.end());
    const auto join = [](const std::vector<int>& v) {
        std::string s;
        for (const int k : v) s += (s.empty() ? "" : ",") + std::to_string(k + 1);
        return s;
    };
    return join(above) + letter + join(below);
}

// The name the tables give a code's conformation. A chair has three names
// (1C4 = 3C6 = 5C2 and 4C1 = 2C5 = 6C3) and a skew boat two, one per
// reference plane: kSm = (k+3)S(m+3), as 6S4 = 3S1.
std::string table_name(const std::string& code) {
    if (code.size() != 3) return code;
    const int first = code[0] - '0', last = code[2] - '0';
    if (code[1] == 'C') return first % 2 == 1 ? "1C4" : "4C1";
    if (code[1] != 'S') return code;
    const std::string other =
        std::to_string((first + 2) % 6 + 1) + "S" + std::to_string((last + 2) % 6 + 1);
    return std::find(six_middle.begin(), six_middle.end(), code) != six_middle.end() ? code : other;
}

TEST(ConformationDescriptor, CodeFollowsRenumberingAndClassStays) {
    std::vector<std::string> six_codes = {"1C4", "4C1"};
    for (const auto* table : {&six_low, &six_middle, &six_high})
        six_codes.insert(six_codes.end(), table->begin(), table->end());
    for (const auto& [codes, n] :
         {std::pair{six_codes, std::size_t{6}}, std::pair{five, std::size_t{5}}}) {
        for (const std::string& code : codes) {
            const std::vector<Point_3D> ring = regular_ring(code_displacements(code, n, 0.5));
            for (const bool reverse : {false, true}) {
                SCOPED_TRACE(code + (reverse ? " reversed" : " shifted"));
                const std::vector<Point_3D> other =
                    reverse ? ring_geometry::reversed(ring) : ring_geometry::shifted(ring);
                EXPECT_EQ(descriptor_of(other), table_name(renumbered(code, n, reverse)));
            }
        }
    }
    for (const auto& ring : cremer_pople_reference::load()) {
        SCOPED_TRACE(ring.file + " " + ring.atom_names);
        const std::string_view c = descriptor_class(descriptor_of(ring.points));
        EXPECT_EQ(descriptor_class(descriptor_of(ring_geometry::shifted(ring.points))), c);
        EXPECT_EQ(descriptor_class(descriptor_of(ring_geometry::reversed(ring.points))), c);
    }
}

TEST(ConformationDescriptor, DegenerateParametersGiveNoDescriptor) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Point_3D o(1.0, 2.0, 3.0);
    const std::vector<Point_3D> coincident = {o, o, o, o, o, o};
    EXPECT_EQ(conformation_descriptor(cremer_pople(coincident.data(), 6), 6), "");
    EXPECT_EQ(conformation_descriptor(cremer_pople(coincident.data(), 5), 5), "");
    const Puckering cases[] = {
        {nan, nan, nan, nan, nan, nan, nan},    {0.5, nan, 0.0, 0.5, 90.0, nan, 0.3},
        {0.5, 10.0, 0.0, 0.5, nan, 10.0, 0.3},  {0.5, inf, 0.0, 0.5, 90.0, inf, 0.3},
        {0.5, 10.0, 0.0, inf, 90.0, 10.0, 0.3},
    };
    for (const Puckering& p : cases) EXPECT_EQ(conformation_descriptor(p, 6), "");
    EXPECT_EQ(conformation_descriptor(cases[1], 5), "");
    const Puckering puckered = {0.5, 10.0, 0.0, 0.5, 90.0, 10.0, 0.3};
    EXPECT_EQ(conformation_descriptor(puckered, 4), "");
    EXPECT_EQ(conformation_descriptor(puckered, 7), "");
    EXPECT_EQ(descriptor_class(""), "UNDEFINIED");
}

TEST(ConformationDescriptor, ClassNames) {
    const struct {
        const char* descriptor;
        const char* expected;
    } cases[] = {{"4C1", "CHAIR"},      {"1C4", "CHAIR"},        {"2,5B", "BOAT"},
                 {"B1,4", "BOAT"},      {"1S5", "TWISTED BOAT"}, {"1H2", "HALF CHAIR"},
                 {"E2", "ENVELOPE"},    {"3E", "ENVELOPE"},      {"1T5", "TWIST"},
                 {"planar", "FLAT"},    {"", "UNDEFINIED"},      {"Planar", "UNDEFINIED"},
                 {"1X2", "UNDEFINIED"}, {"1CB4", "UNDEFINIED"},  {"1,4", "UNDEFINIED"}};
    for (const auto& c : cases)
        EXPECT_EQ(descriptor_class(c.descriptor), c.expected) << c.descriptor;
}

}  // namespace
