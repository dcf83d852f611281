#include "geometry/plane_3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double infinity = std::numeric_limits<double>::infinity();

TEST(PlaneTest, ThroughThreePointsIsOrientedAgainstTheRightHandNormal) {
    const Plane_3D plane(Point_3D(0, 0, 0), Point_3D(1, 0, 0), Point_3D(0, 1, 0));
    EXPECT_EQ(plane.a, 0.0);
    EXPECT_EQ(plane.b, 0.0);
    EXPECT_EQ(plane.c, -1.0);
    EXPECT_EQ(plane.d, 0.0);
    EXPECT_EQ(plane.distance_from(Point_3D(0, 0, 1)), -1.0);
    EXPECT_EQ(plane.distance_from(Point_3D(0, 0, -2)), 2.0);
    EXPECT_EQ(plane.distance_from(Point_3D(5, -7, 0)), 0.0);
}

TEST(PlaneTest, GeneralTriangle) {
    const Point_3D p1(1, 2, 3);
    const Point_3D p2(4, 0, 1);
    const Point_3D p3(-2, 5, 2);
    const Plane_3D plane(p1, p2, p3);

    // The coefficients are (p2 - p1) x (p2 - p3), unnormalised, with d
    // putting p1 on the plane.
    const Vector_3D n = Vector_3D::cross(Vector_3D(p2, p1), Vector_3D(p2, p3));
    EXPECT_EQ(plane.a, n.x);
    EXPECT_EQ(plane.b, n.y);
    EXPECT_EQ(plane.c, n.z);
    EXPECT_EQ(plane.d, -(n.x * p1.x + n.y * p1.y + n.z * p1.z));
    for (const Point_3D& p : {p1, p2, p3}) EXPECT_NEAR(plane.distance_from(p), 0.0, 1e-12);

    // A point on the side of the right-hand normal of p1, p2, p3 has a
    // negative distance.
    const Vector_3D right_hand = Vector_3D::cross(Vector_3D(p2, p1), Vector_3D(p3, p1));
    const Vector_3D unit = right_hand.get_normal();
    const Point_3D above(p1.x + 2 * unit.x, p1.y + 2 * unit.y, p1.z + 2 * unit.z);
    EXPECT_NEAR(plane.distance_from(above), -2.0, 1e-12);
}

TEST(PlaneTest, SwappingTheOuterPointsReversesEverySign) {
    const Point_3D p1(0.3, -1.2, 2.0);
    const Point_3D p2(1.7, 0.4, -0.5);
    const Point_3D p3(-0.8, 2.2, 1.1);
    const Plane_3D forward(p1, p2, p3);
    const Plane_3D backward(p3, p2, p1);
    for (const Point_3D& p : {Point_3D(1, 1, 1), Point_3D(-3, 0.5, 2), Point_3D(10, -4, -7)}) {
        const double there = forward.distance_from(p);
        EXPECT_NE(there, 0.0);
        EXPECT_NEAR(backward.distance_from(p), -there, 1e-12);
    }
}

TEST(PlaneTest, DistanceIsDividedByTheLengthOfTheNormal) {
    const Plane_3D doubled(Vector_3D(0, 0, 2), 0);
    EXPECT_EQ(doubled.distance_from(Point_3D(0, 0, 1)), 1.0);

    const Plane_3D shifted(0, 0, 2, -2);  // z = 1
    EXPECT_EQ(shifted.distance_from(Point_3D(4, 4, 1)), 0.0);
    EXPECT_EQ(shifted.distance_from(Point_3D(0, 0, 3)), 2.0);
    EXPECT_EQ(shifted.distance_from(Point_3D(0, 0, -1)), -2.0);

    const Plane_3D tilted(Vector_3D(3, 0, 4), -5);  // 3x + 4z = 5
    EXPECT_EQ(tilted.a, 3.0);
    EXPECT_EQ(tilted.b, 0.0);
    EXPECT_EQ(tilted.c, 4.0);
    EXPECT_EQ(tilted.d, -5.0);
    EXPECT_DOUBLE_EQ(tilted.distance_from(Point_3D(0, 0, 0)), -1.0);
    EXPECT_DOUBLE_EQ(tilted.distance_from(Point_3D(3, 9, 4)), 4.0);
}

TEST(PlaneTest, IsOnPlaneHasAnInclusiveBound) {
    const Plane_3D plane(Point_3D(0, 0, 0), Point_3D(1, 0, 0), Point_3D(0, 1, 0));
    struct Case {
        Point_3D p;
        double tolerance;
        bool on;
    };
    const Case cases[] = {
        {Point_3D(0, 0, 1), 1.0, true},  // |-1| <= 1
        {Point_3D(0, 0, 1), 0.5, false},
        {Point_3D(0, 0, -1), 1.0, true},
        {Point_3D(0, 0, 1), std::nextafter(1.0, 0.0), false},
        {Point_3D(0, 0, 0.1), 0.1, true},
        {Point_3D(2, 3, 0), 0.0, true},
        {Point_3D(2, 3, 1e-300), 0.0, false},
        {Point_3D(0, 0, 1), -1.0, false},
        {Point_3D(0, 0, 1e300), infinity, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "z " << c.p.z << ", tolerance " << c.tolerance);
        EXPECT_EQ(plane.is_on_plane(c.p, c.tolerance), c.on);
    }
}

TEST(PlaneTest, DegeneratePlanesHoldNoPoint) {
    const Plane_3D collinear(Point_3D(0, 0, 0), Point_3D(1, 1, 1), Point_3D(2, 2, 2));
    const Plane_3D coincident(Point_3D(1, 2, 3), Point_3D(1, 2, 3), Point_3D(1, 2, 3));
    const Plane_3D two_same(Point_3D(1, 2, 3), Point_3D(4, 5, 6), Point_3D(1, 2, 3));
    for (const Plane_3D& plane : {collinear, coincident, two_same}) {
        for (const Point_3D& p : {Point_3D(0, 0, 0), Point_3D(1, 2, 3), Point_3D(5, -1, 2)}) {
            EXPECT_TRUE(std::isnan(plane.distance_from(p)));
            EXPECT_FALSE(plane.is_on_plane(p, 1e9));
            EXPECT_FALSE(plane.is_on_plane(p, infinity));
        }
    }
}

}  // namespace
