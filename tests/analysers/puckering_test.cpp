#include "analysers/puckering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "cremer_pople_reference.h"
#include "ring_geometry.h"

namespace {

using ring_geometry::ideal_displacements;
using ring_geometry::regular_ring;

const double nan_value = std::numeric_limits<double>::quiet_NaN();

Puckering of(const std::vector<Point_3D>& points) {
    return cremer_pople(points.data(), points.size());
}

// a - b folded into [-180, 180).
double angle_difference(double a, double b) {
    const double d = std::fmod(a - b, 360.0);
    return d >= 180.0 ? d - 360.0 : (d < -180.0 ? d + 360.0 : d);
}

double max_abs(const std::vector<double>& z) {
    double m = 0.0;
    for (const double v : z) m = std::fmax(m, std::fabs(v));
    return m;
}

// The rings are built numbered clockwise as seen from the side they are
// lifted to, so theta = 0 here means atoms 1, 3, 5 lie on the normal's side.
TEST(CremerPople, IdealSixRingsGiveBackTheirParameters) {
    const struct {
        double Q, theta, phi;
    } cases[] = {{0.55, 0.0, 0.0},     {0.6, 4.0, 200.0},  {0.5, 54.7356, 30.0},
                 {0.7, 90.0, 240.0},   {0.3, 90.0, 359.5}, {0.45, 125.0, 317.0},
                 {0.62, 177.0, 100.0}, {0.58, 180.0, 0.0}, {0.2, 112.5, 15.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Q " << c.Q << " theta " << c.theta << " phi " << c.phi);
        const double q2 = c.Q * std::sin(c.theta * ring_geometry::pi / 180.0);
        const double q3 = c.Q * std::cos(c.theta * ring_geometry::pi / 180.0);
        const std::vector<double> z = ideal_displacements(6, q2, c.phi, q3);
        const Puckering p = of(regular_ring(z));
        EXPECT_NEAR(p.Q, c.Q, 1e-12);
        EXPECT_NEAR(p.q2, q2, 1e-12);
        EXPECT_NEAR(p.q3, q3, 1e-12);
        EXPECT_NEAR(p.theta, c.theta, 1e-9);
        EXPECT_NEAR(p.max_dev, max_abs(z), 1e-12);
        EXPECT_EQ(p.phi, p.phi2);
        EXPECT_GE(p.phi, 0.0);
        EXPECT_LT(p.phi, 360.0);
        if (q2 > 1e-6) {
            EXPECT_NEAR(angle_difference(p.phi, c.phi), 0.0, 1e-9);
        }
    }
}

TEST(CremerPople, IdealFiveRingsGiveBackTheirParameters) {
    const struct {
        double q2, phi2;
    } cases[] = {{0.4, 0.0}, {0.35, 18.0}, {0.42, 144.4}, {0.3, 291.4}, {0.2, 359.0}, {0.1, 99.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "q2 " << c.q2 << " phi2 " << c.phi2);
        const std::vector<double> z = ideal_displacements(5, c.q2, c.phi2, 0.0);
        const Puckering p = of(regular_ring(z));
        EXPECT_NEAR(p.q2, c.q2, 1e-12);
        EXPECT_EQ(p.Q, p.q2);
        EXPECT_NEAR(angle_difference(p.phi2, c.phi2), 0.0, 1e-9);
        EXPECT_EQ(p.phi, p.phi2);
        EXPECT_NEAR(p.max_dev, max_abs(z), 1e-12);
        EXPECT_TRUE(std::isnan(p.q3));
        EXPECT_TRUE(std::isnan(p.theta));
    }
}

// Published value for a beta-glucose ring listed C1 C2 C3 C4 C5 O5.
TEST(CremerPople, PublishedGlucoseRing) {
    const std::vector<Point_3D> ring = {{13.514, 35.268, 28.769}, {14.424, 34.676, 29.808},
                                        {15.955, 34.650, 29.541}, {16.322, 34.593, 28.056},
                                        {15.090, 34.392, 27.191}, {14.034, 35.297, 27.467}};
    EXPECT_NEAR(of(ring).Q, 0.545, 0.0005);
}

// Every real ring of the examples against an independent computation, each
// value to the rounding it is printed with.
TEST(CremerPople, RealRingsMatchTheReferenceTable) {
    const std::vector<cremer_pople_reference::Ring> rings = cremer_pople_reference::load();
    ASSERT_EQ(rings.size(), 34u);
    for (const auto& ring : rings) {
        SCOPED_TRACE(ring.file + " " + ring.residue + " " + ring.atom_names);
        ASSERT_FALSE(ring.points.empty());
        const Puckering p = of(ring.points);
        const double length = 0.0005 + 1e-9, angle = 0.05 + 1e-9;
        EXPECT_NEAR(p.Q, ring.Q, length);
        EXPECT_NEAR(p.q2, ring.q2, length);
        EXPECT_NEAR(p.max_dev, ring.max_abs_z, length);
        EXPECT_NEAR(angle_difference(p.phi, ring.phi2), 0.0, angle);
        if (ring.points.size() == 6) {
            EXPECT_NEAR(p.q3, ring.q3, length);
            EXPECT_NEAR(p.theta, ring.theta, angle);
            EXPECT_NEAR(angle_difference(p.phi, ring.phi), 0.0, angle);
        } else {
            EXPECT_TRUE(std::isnan(ring.theta));
            EXPECT_TRUE(std::isnan(p.theta));
        }
    }
}

// Listing a ring from its second atom keeps the normal; listing it backwards
// flips it. Both keep Q and the displacements' size.
TEST(CremerPople, RenumberingMovesTheAnglesAsDocumented) {
    std::vector<std::vector<Point_3D>> rings = {
        regular_ring(ideal_displacements(6, 0.3, 47.0, 0.4)),
        regular_ring(ideal_displacements(6, 0.5, 200.0, -0.1)),
        regular_ring(ideal_displacements(5, 0.4, 100.0, 0.0)),
        regular_ring(ideal_displacements(5, 0.3, 300.0, 0.0)),
    };
    for (const auto& ring : cremer_pople_reference::load())
        if (ring.Q > 0.1) rings.push_back(ring.points);
    for (const auto& ring : rings) {
        const Puckering p = of(ring);
        SCOPED_TRACE(testing::Message() << "Q " << p.Q << " theta " << p.theta << " phi " << p.phi);
        const bool six = ring.size() == 6;
        const Puckering s = of(ring_geometry::shifted(ring));
        const Puckering r = of(ring_geometry::reversed(ring));
        for (const Puckering& moved : {s, r}) {
            EXPECT_NEAR(moved.Q, p.Q, 1e-12);
            EXPECT_NEAR(moved.max_dev, p.max_dev, 1e-12);
            if (six) {
                EXPECT_NEAR(moved.theta, 180.0 - p.theta, 1e-9);
            }
        }
        EXPECT_NEAR(angle_difference(s.phi, p.phi + (six ? 120.0 : 144.0)), 0.0, 1e-9);
        EXPECT_NEAR(angle_difference(r.phi, 180.0 - p.phi), 0.0, 1e-9);
    }
}

TEST(CremerPople, DegenerateRingsGiveNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    const Point_3D o(1.0, 2.0, 3.0);
    const std::vector<Point_3D> cases[] = {
        {o, o, o, o, o, o},
        {o, o, o, o, o},
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}},
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {nan_value, 1, 0}, {0, 1, 0}, {0, 0.5, 0}},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {inf, 1, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1e300, 0, 0}, {1e300, 1e300, 0}, {0, 1e300, 1e300}, {0, 0, 1e300}},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 2, 0}, {-1, 1, 0}, {0, 0, 1}},
        {},
    };
    for (const auto& points : cases) {
        SCOPED_TRACE(testing::Message() << points.size() << " points");
        const Puckering p = of(points);
        for (const double v : {p.q2, p.phi2, p.q3, p.Q, p.theta, p.phi, p.max_dev})
            EXPECT_TRUE(std::isnan(v));
    }
    EXPECT_TRUE(std::isnan(cremer_pople(nullptr, 6).Q));
}

}  // namespace
