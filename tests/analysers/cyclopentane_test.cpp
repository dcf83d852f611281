#include "analysers/cyclopentane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/angle.h"
#include "geometry/plane_3D.h"
#include "ring_probe.h"

namespace {

using ring_probe::Analysed;

Analysed analyse(const std::vector<Point_3D>& points) {
    return ring_probe::analyse<Cyclopentane>(points);
}

// Positions 0 to 3 lie in z = 0; the plane through 0, 1 and 2 has the normal
// (0, 0, -8), so position 4 lies at exactly -z from it.
std::vector<Point_3D> flap(double z4) {
    return {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {-1, -2, 0}, {1, -2, z4}};
}

// Positions 0 to 2 in z = 0 and position 3 turned about the bond 1-2, so
// that |theta(A0, A1, A2, A3)| is exactly the angle of the case; no four
// consecutive atoms fit within 0.1, and candidate 0 comes nearest.
const Point_3D a3_at_5(2.0, 1.3946725773284436, 0.12201803984672142);
const Point_3D a3_at_11_5(2.0, 1.3718945864691614, 0.27911510818407603);

std::vector<Point_3D> twisted(const Point_3D& a3, const Point_3D& a4) {
    return {{-0.5, 1.4, 0}, {0, 0, 0}, {1.5, 0, 0}, a3, a4};
}

struct Twist_measures {
    double theta, da, db;
};

Twist_measures measure(const std::vector<Point_3D>& p) {
    return {std::fabs(dihedral_angle(p[0], p[1], p[2], p[3])),
            Plane_3D(p[0], p[1], p[3]).distance_from(p[4]),
            Plane_3D(p[0], p[2], p[3]).distance_from(p[4])};
}

TEST(Cyclopentane, FlapDistanceIsExact) {
    const std::vector<Point_3D> p = flap(0.6);
    EXPECT_EQ(Plane_3D(p[0], p[1], p[2]).distance_from(p[4]), -0.6);
}

TEST(Cyclopentane, ClassifiesByTheOffPlaneAtomOfTheFoundPlane) {
    const struct {
        double z4;
        const char* expected;
    } cases[] = {
        {0.0, "FLAT"},
        {0.1, "FLAT"},  // 0.1 from the plane still lies on it
        {-0.1, "FLAT"},
        {std::nextafter(0.1, 1.0), "UNDEFINIED"},
        {0.3, "UNDEFINIED"},
        {0.6, "UNDEFINIED"},  // 0.6 is not beyond 0.6
        {std::nextafter(0.6, 1.0), "ENVELOPE"},
        {-0.7, "ENVELOPE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z4);
        const Analysed result = analyse(flap(c.z4));
        EXPECT_TRUE(result.plane.found);
        EXPECT_EQ(result.plane.index, 0);
        EXPECT_EQ(result.name, c.expected);
    }
}

TEST(Cyclopentane, RegularPentagonIsFlat) {
    std::vector<Point_3D> points;
    for (int k = 0; k < 5; ++k) {
        const double a = k * 2.0 * 3.141592653589793 / 5.0;
        points.push_back({1.2 * std::cos(a), 1.2 * std::sin(a), 3.5});
    }
    EXPECT_EQ(analyse(points).name, "FLAT");
}

TEST(Cyclopentane, EnvelopeFromTheChosenCandidate) {
    // Turned by one position: the flap is now position 3, so candidate 4
    // (off-plane position 3) is the first that fits.
    std::vector<Point_3D> p = flap(0.7);
    std::vector<Point_3D> turned(p.begin() + 1, p.end());
    turned.push_back(p[0]);
    const Analysed result = analyse(turned);
    EXPECT_TRUE(result.plane.found);
    EXPECT_EQ(result.plane.index, 4);
    EXPECT_EQ(result.name, "ENVELOPE");
}

TEST(Cyclopentane, TwistHasNoLowerAngleBound) {
    const std::vector<Point_3D> p =
        twisted(a3_at_5, {0.78416855348266989, 1.4278439257023199, -0.63773074623387349});
    const Twist_measures m = measure(p);
    ASSERT_EQ(m.theta, 5.0);
    ASSERT_NEAR(m.da, 0.7, 1e-12);
    ASSERT_NEAR(m.db, 0.7, 1e-12);
    const Analysed result = analyse(p);
    EXPECT_FALSE(result.plane.found);
    EXPECT_EQ(result.plane.index, 0);
    EXPECT_EQ(result.name, "TWIST");
}

TEST(Cyclopentane, TwistAngleOfExactlyElevenAndAHalfFails) {
    const std::vector<Point_3D> p = twisted(a3_at_11_5, {0.828, 1.456, -0.551});
    const Twist_measures m = measure(p);
    ASSERT_EQ(m.theta, 11.5);
    ASSERT_GT(m.da, 0.54);
    ASSERT_GT(m.db, 0.54);
    const Analysed result = analyse(p);
    EXPECT_FALSE(result.plane.found);
    EXPECT_EQ(result.plane.index, 0);
    EXPECT_EQ(result.name, "UNDEFINIED");
}

TEST(Cyclopentane, TwistNeedsTheAtomOnOneSideOfBothPlanes) {
    // Far out in the wedge between the two planes: 0.7 from each, opposite
    // signs. Candidate 0 is kept as if the search had chosen it without a fit.
    const std::vector<Point_3D> p = twisted(a3_at_5, {0.750, -25.339, -1.106});
    const Twist_measures m = measure(p);
    ASSERT_LT(m.theta, 11.5);
    ASSERT_GT(m.da, 0.54);
    ASSERT_LT(m.db, -0.54);
    EXPECT_FALSE(Cyclopentane(p.data(), Plane_choice{0, false}).is_twist());
}

// The point that continues the line from the middle of A0-A3 through the
// atom at `through` until it lies `distance` from the plane it is not in.
Point_3D beyond(const std::vector<Point_3D>& p, int through, const Plane_3D& other,
                double distance) {
    const Point_3D m((p[0].x + p[3].x) / 2, (p[0].y + p[3].y) / 2, (p[0].z + p[3].z) / 2);
    const double k = distance / std::fabs(other.distance_from(p[through]));
    const Point_3D& q = p[through];
    return {m.x + k * (q.x - m.x), m.y + k * (q.y - m.y), m.z + k * (q.z - m.z)};
}

TEST(Cyclopentane, TwistNeedsTheAtomAwayFromBothPlanes) {
    // The last atom in one twist plane and 0.7 from the other.
    for (int through : {1, 2}) {
        SCOPED_TRACE(through);
        std::vector<Point_3D> p = twisted(a3_at_5, {0, 0, 0});
        const Plane_3D other =
            through == 1 ? Plane_3D(p[0], p[2], p[3]) : Plane_3D(p[0], p[1], p[3]);
        p[4] = beyond(p, through, other, 0.7);
        const Twist_measures m = measure(p);
        ASSERT_LT(std::fabs(through == 1 ? m.da : m.db), 1e-9);
        ASSERT_NEAR(std::fabs(through == 1 ? m.db : m.da), 0.7, 1e-9);
        EXPECT_FALSE(Cyclopentane(p.data(), Plane_choice{0, false}).is_twist());
    }
}

TEST(Cyclopentane, PlaneFoundDecidesWhichTestsCanHold) {
    const std::vector<Point_3D> twist =
        twisted(a3_at_5, {0.78416855348266989, 1.4278439257023199, -0.63773074623387349});
    EXPECT_TRUE(Cyclopentane(twist.data(), Plane_choice{0, false}).is_twist());
    EXPECT_FALSE(Cyclopentane(twist.data(), Plane_choice{0, true}).is_twist());

    const std::vector<Point_3D> envelope = flap(0.7);
    EXPECT_TRUE(Cyclopentane(envelope.data(), Plane_choice{0, true}).is_envelope());
    EXPECT_FALSE(Cyclopentane(envelope.data(), Plane_choice{0, false}).is_envelope());
    const std::vector<Point_3D> flat = flap(0.0);
    EXPECT_TRUE(Cyclopentane(flat.data(), Plane_choice{0, true}).is_flat());
    EXPECT_FALSE(Cyclopentane(flat.data(), Plane_choice{0, false}).is_flat());
}

}  // namespace
