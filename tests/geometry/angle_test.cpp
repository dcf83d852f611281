#include "geometry/angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(DihedralAngleTest, SignConvention) {
    const Point_3D p1(1, 0, 0);
    const Point_3D p2(0, 0, 0);
    const Point_3D p3(0, 0, 1);
    EXPECT_DOUBLE_EQ(dihedral_angle(p1, p2, p3, Point_3D(0, 1, 1)), -90.0);
    EXPECT_DOUBLE_EQ(dihedral_angle(p1, p2, p3, Point_3D(0, -1, 1)), 90.0);
    EXPECT_DOUBLE_EQ(dihedral_angle(p1, p2, p3, Point_3D(1, 0, 1)), 0.0);    // cis
    EXPECT_DOUBLE_EQ(dihedral_angle(p1, p2, p3, Point_3D(-1, 0, 1)), 180.0);  // trans
    EXPECT_NEAR(dihedral_angle(p1, p2, p3, Point_3D(1, 1, 1)), -45.0, 1e-12);
    EXPECT_NEAR(dihedral_angle(p1, p2, p3, Point_3D(-1, -1, 5)), 135.0, 1e-12);
}

// The torsion angle as usually defined (a clockwise turn of the far bond,
// seen along p2 -> p3, is positive), written out independently.
double usual_torsion(const Point_3D& p1, const Point_3D& p2, const Point_3D& p3,
                     const Point_3D& p4) {
    const double b1[] = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    const double b2[] = {p3.x - p2.x, p3.y - p2.y, p3.z - p2.z};
    const double b3[] = {p4.x - p3.x, p4.y - p3.y, p4.z - p3.z};
    auto cross = [](const double* u, const double* v, double* out) {
        out[0] = u[1] * v[2] - u[2] * v[1];
        out[1] = u[2] * v[0] - u[0] * v[2];
        out[2] = u[0] * v[1] - u[1] * v[0];
    };
    double n1[3], n2[3], m[3];
    cross(b1, b2, n1);
    cross(b2, b3, n2);
    cross(n1, n2, m);
    const double b2_length = std::sqrt(b2[0] * b2[0] + b2[1] * b2[1] + b2[2] * b2[2]);
    const double y = (m[0] * b2[0] + m[1] * b2[1] + m[2] * b2[2]) / b2_length;
    const double x = n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2];
    return std::atan2(y, x) * 180.0 / 3.141592653589793;
}

TEST(DihedralAngleTest, MirrorsTheUsualConventionAndIgnoresTheDirectionOfReading) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
    auto point = [&] {
        const double x = coordinate(rng);
        const double y = coordinate(rng);
        const double z = coordinate(rng);
        return Point_3D(x, y, z);
    };
    for (int i = 0; i < 1000; ++i) {
        const Point_3D p1 = point(), p2 = point(), p3 = point(), p4 = point();
        const double forward = dihedral_angle(p1, p2, p3, p4);
        SCOPED_TRACE(forward);
        EXPECT_GE(forward, -180.0);
        EXPECT_LE(forward, 180.0);
        EXPECT_NEAR(forward, -usual_torsion(p1, p2, p3, p4), 1e-8);
        EXPECT_NEAR(dihedral_angle(p4, p3, p2, p1), forward, 1e-8);
    }
}

TEST(DihedralAngleTest, FourPointsInOnePlane) {
    // A zigzag chain in the plane z = 2: trans; a U-turn: cis.
    EXPECT_DOUBLE_EQ(std::fabs(dihedral_angle(Point_3D(0, 0, 2), Point_3D(1, 1, 2),
                                              Point_3D(2, 0, 2), Point_3D(3, 1, 2))),
                     180.0);
    EXPECT_DOUBLE_EQ(dihedral_angle(Point_3D(0, 1, 2), Point_3D(0, 0, 2), Point_3D(1, 0, 2),
                                    Point_3D(1, 1, 2)),
                     0.0);
}

}  // namespace
