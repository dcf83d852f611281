#include "analysers/cyclohexane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/angle.h"
#include "geometry/plane_3D.h"
#include "ring_probe.h"

namespace {

using ring_probe::seat;

using ring_probe::Analysed;

Analysed analyse(const std::vector<Point_3D>& points) {
    return ring_probe::analyse<Cyclohexane>(points);
}

TEST(Cyclohexane, SeatDistancesAreExact) {
    const std::vector<Point_3D> p = seat(0.1, 0.6);
    EXPECT_EQ(Plane_3D(p[0], p[1], p[3]).distance_from(p[2]), -0.1);
    EXPECT_EQ(Plane_3D(p[0], p[1], p[3]).distance_from(p[5]), -0.6);
    EXPECT_EQ(Plane_3D(p[0], p[1], p[4]).distance_from(p[2]), -0.1);
}

TEST(Cyclohexane, ClassifiesByTheOffPlaneAtomsOfTheFoundPlane) {
    const double above_01 = std::nextafter(0.1, 1.0);
    const double above_06 = std::nextafter(0.6, 1.0);
    const struct {
        double z2, z5;
        const char* expected;
    } cases[] = {
        {0.0, 0.0, "FLAT"},
        {0.1, -0.1, "FLAT"},  // 0.1 from the plane still lies on it
        {above_01, 0.0, "UNDEFINIED"},
        {0.7, -0.7, "CHAIR"},
        {-0.7, above_06, "CHAIR"},
        {0.6, -0.7, "UNDEFINIED"},  // 0.6 is not beyond 0.6
        {0.7, 0.7, "BOAT"},
        {-0.7, -0.7, "BOAT"},
        {0.6, 0.7, "UNDEFINIED"},
        {0.7, 0.0, "HALF CHAIR"},
        {0.0, -0.7, "HALF CHAIR"},
        {0.7, 0.1, "HALF CHAIR"},
        {0.7, above_01, "UNDEFINIED"},
        {0.6, 0.0, "UNDEFINIED"},
        {0.3, 0.3, "UNDEFINIED"},
        {0.3, -0.3, "UNDEFINIED"},
        {0.05, 0.5, "UNDEFINIED"},  // one on the plane, the other not beyond 0.6
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.z2) + ", " + std::to_string(c.z5));
        const Analysed result = analyse(seat(c.z2, c.z5));
        EXPECT_TRUE(result.plane.found);
        EXPECT_EQ(result.plane.index, 0);
        EXPECT_EQ(result.name, c.expected);
    }
}

// Ring positions k = 0..5 at angle 60k degrees, alternating z.
std::vector<Point_3D> puckered(double radius, const double (&z)[6]) {
    std::vector<Point_3D> points;
    for (int k = 0; k < 6; ++k) {
        const double a = k * 3.141592653589793 / 3.0;
        points.push_back({radius * std::cos(a), radius * std::sin(a), z[k]});
    }
    return points;
}

TEST(Cyclohexane, ClassifiesIdealisedRingShapes) {
    const double hexagon[6] = {0, 0, 0, 0, 0, 0};
    const double chair[6] = {0.25, -0.25, 0.25, -0.25, 0.25, -0.25};
    const double boat[6] = {0, 0, 0.7, 0, 0, 0.7};
    const double half_chair[6] = {0, 0, 0.75, 0, 0, 0.02};
    EXPECT_EQ(analyse(puckered(1.4, hexagon)).name, "FLAT");
    EXPECT_EQ(analyse(puckered(1.45, chair)).name, "CHAIR");
    EXPECT_EQ(analyse(puckered(1.45, boat)).name, "BOAT");
    EXPECT_EQ(analyse(puckered(1.45, half_chair)).name, "HALF CHAIR");
}

// A twisted ring whose nearest candidate is 0 with its test atom 0.24 from
// the plane (no plane found); only position 0 moves between the cases, which
// sets the angle between the planes (A1, A3, A4) and (A3, A4, A0).
std::vector<Point_3D> twisted(double y0, double z0, double z5 = -0.9) {
    return {{2.0, y0, z0}, {-0.5, 1.4, 0}, {-0.6, 0.6, -0.9},
            {0, 0, 0},     {1.5, 0, 0},    {2.1, 0.6, z5}};
}

double twist_angle(const std::vector<Point_3D>& p) {
    return std::fabs(dihedral_angle(p[1], p[3], p[4], p[0]));
}

TEST(Cyclohexane, TwistedBoatNeedsTheAngleStrictlyInsideTheWindow) {
    const std::vector<Point_3D> inside = twisted(1.3388266583482498, 0.4093203866118314);
    const std::vector<Point_3D> at_low = twisted(1.3450908158206316, 0.38824051462332893);
    const std::vector<Point_3D> at_high = twisted(1.4257735974416756, 0.46601464444609753);
    ASSERT_EQ(twist_angle(inside), 17.0);
    ASSERT_EQ(twist_angle(at_low), 16.1);
    ASSERT_EQ(twist_angle(at_high), 18.1);

    const Analysed result = analyse(inside);
    EXPECT_FALSE(result.plane.found);
    EXPECT_EQ(result.plane.index, 0);
    EXPECT_EQ(result.name, "TWISTED BOAT");
    EXPECT_EQ(analyse(at_low).name, "UNDEFINIED");
    EXPECT_EQ(analyse(at_high).name, "UNDEFINIED");
}

TEST(Cyclohexane, TwistedBoatNeedsBothAtomsOnOneSide) {
    // Position 5 on the other side of its plane; candidate 0 kept as if the
    // search had chosen it without a fit.
    const std::vector<Point_3D> p = twisted(1.3388266583482498, 0.4093203866118314, 0.9);
    ASSERT_LT(Plane_3D(p[0], p[1], p[3]).distance_from(p[2]) *
                  Plane_3D(p[0], p[1], p[4]).distance_from(p[5]),
              0.0);
    EXPECT_FALSE(Cyclohexane(p.data(), Plane_choice{0, false}).is_tw_boat());
}

// The point `distance` from the plane on the side given by `side`, moved
// along the plane's normal from a point in it.
Point_3D off_plane(const Plane_3D& plane, const Point_3D& in_plane, double side, double distance) {
    const double length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
    const double t = (side > 0 ? distance : -distance) / length;
    return {in_plane.x + t * plane.a, in_plane.y + t * plane.b, in_plane.z + t * plane.c};
}

TEST(Cyclohexane, TwistedBoatNeedsBothAtomsBeyondTheTwistDistance) {
    // One off-plane atom moved to 0.3 from its plane, on the same side as the
    // other atom, which stays 0.8 or more away.
    const std::vector<Point_3D> base = twisted(1.3388266583482498, 0.4093203866118314);
    const Plane_3D pa(base[0], base[1], base[3]);
    const Plane_3D pb(base[0], base[1], base[4]);
    std::vector<Point_3D> near_2 = base;
    near_2[2] = off_plane(pa, {-0.25, 0.7, 0}, pb.distance_from(base[5]), 0.3);
    std::vector<Point_3D> near_5 = base;
    near_5[5] = off_plane(pb, {1.75, 1.3388266583482498 / 2, 0.4093203866118314 / 2},
                          pa.distance_from(base[2]), 0.3);
    for (const auto& p : {near_2, near_5}) {
        const double d2 = pa.distance_from(p[2]);
        const double d5 = pb.distance_from(p[5]);
        ASSERT_GT(d2 * d5, 0.0);
        ASSERT_NEAR(std::fmin(std::fabs(d2), std::fabs(d5)), 0.3, 1e-9);
        ASSERT_GT(std::fmax(std::fabs(d2), std::fabs(d5)), 0.8);
        EXPECT_FALSE(Cyclohexane(p.data(), Plane_choice{0, false}).is_tw_boat());
    }
}

TEST(Cyclohexane, HalfChairNeedsTheTestAtomOnThePlane) {
    // Only reachable with the plane result pinned: the plane search never reports
    // a fit with the test atom 0.3 away.
    std::vector<Point_3D> p = seat(0.7, 0.0);
    EXPECT_TRUE(Cyclohexane(p.data(), Plane_choice{0, true}).is_half_chair());
    p[4].z = 0.3;
    EXPECT_FALSE(Cyclohexane(p.data(), Plane_choice{0, true}).is_half_chair());
}

TEST(Cyclohexane, TwistedBoatIsRuledOutOnceAPlaneFits) {
    const std::vector<Point_3D> p = twisted(1.3388266583482498, 0.4093203866118314);
    EXPECT_TRUE(Cyclohexane(p.data(), Plane_choice{0, false}).is_tw_boat());
    EXPECT_FALSE(Cyclohexane(p.data(), Plane_choice{0, true}).is_tw_boat());
    // The plane tests in turn need a plane.
    const struct {
        double z2, z5;
        bool (Cyclohexane::*test)() const;
    } shapes[] = {{0.7, -0.7, &Cyclohexane::is_chair},
                  {0.7, 0.7, &Cyclohexane::is_boat},
                  {0.7, 0.0, &Cyclohexane::is_half_chair},
                  {0.0, 0.0, &Cyclohexane::is_flat}};
    for (const auto& shape : shapes) {
        const std::vector<Point_3D> seated = seat(shape.z2, shape.z5);
        EXPECT_TRUE((Cyclohexane(seated.data(), Plane_choice{0, true}).*shape.test)());
        EXPECT_FALSE((Cyclohexane(seated.data(), Plane_choice{0, false}).*shape.test)());
    }
}

TEST(Cyclohexane, WorksFromTheChosenCandidate) {
    // The seat turned by one position: the lifted atoms are now at 1 and 4,
    // candidates 0 and 1 contain one of them, and candidate 2 (off-plane
    // positions 4 and 1) is the first that fits.
    std::vector<Point_3D> p = seat(0.7, 0.7);
    std::vector<Point_3D> turned(p.begin() + 1, p.end());
    turned.push_back(p[0]);
    const Analysed result = analyse(turned);
    EXPECT_TRUE(result.plane.found);
    EXPECT_EQ(result.plane.index, 2);
    EXPECT_EQ(result.name, "BOAT");
}

}  // namespace
