#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/point_3D.h"
#include "geometry/vector_3D.h"

namespace {

void expect_vector(const Vector_3D& v, double x, double y, double z) {
    EXPECT_DOUBLE_EQ(v.x, x);
    EXPECT_DOUBLE_EQ(v.y, y);
    EXPECT_DOUBLE_EQ(v.z, z);
}

TEST(PointTest, DistanceIsEuclideanAndSymmetric) {
    const Point_3D origin(0, 0, 0);
    const Point_3D p(1, 2, 2);
    EXPECT_EQ(Point_3D::distance_from(origin, p), 3.0);
    EXPECT_EQ(Point_3D::distance_from(p, origin), 3.0);
    EXPECT_EQ(Point_3D::distance_from(p, p), 0.0);
    EXPECT_EQ(Point_3D::distance_from(Point_3D(-1, -2, -2), Point_3D(2, 2, 10)), 13.0);
    // No overflow for coordinates whose squares do not fit a double.
    EXPECT_DOUBLE_EQ(Point_3D::distance_from(origin, Point_3D(3e200, 4e200, 0)), 5e200);
}

TEST(VectorTest, FromTwoPointsPointsFromTheSecondToTheFirst) {
    expect_vector(Vector_3D(Point_3D(1, 2, 3), Point_3D(0, 0, 1)), 1, 2, 2);
    expect_vector(Vector_3D(Point_3D(0, 0, 1), Point_3D(1, 2, 3)), -1, -2, -2);
}

TEST(VectorTest, Arithmetic) {
    const Vector_3D u(1, 2, 3);
    const Vector_3D v(4, -5, 6);
    EXPECT_EQ(Vector_3D(2, 3, 6).length(), 7.0);
    EXPECT_EQ(Vector_3D::dot(u, v), 4 - 10 + 18);
}

TEST(VectorTest, CrossIsRightHandedWithTheFirstOperandOnTheLeft) {
    const Vector_3D ex(1, 0, 0);
    const Vector_3D ey(0, 1, 0);
    const Vector_3D ez(0, 0, 1);
    expect_vector(Vector_3D::cross(ex, ey), 0, 0, 1);
    expect_vector(Vector_3D::cross(ey, ex), 0, 0, -1);
    expect_vector(Vector_3D::cross(ey, ez), 1, 0, 0);
    expect_vector(Vector_3D::cross(ez, ex), 0, 1, 0);
    expect_vector(Vector_3D::cross(Vector_3D(1, 2, 3), Vector_3D(4, 5, 6)), -3, 6, -3);
    expect_vector(Vector_3D::cross(Vector_3D(1, 2, 3), Vector_3D(2, 4, 6)), 0, 0, 0);
}

TEST(VectorTest, NormalIsTheUnitVectorOfTheSameDirection) {
    expect_vector(Vector_3D(3, 4, 0).get_normal(), 0.6, 0.8, 0);
    expect_vector(Vector_3D(0, 0, -2).get_normal(), 0, 0, -1);

    const Vector_3D zero = Vector_3D(0, 0, 0).get_normal();
    EXPECT_TRUE(std::isnan(zero.x));
    EXPECT_TRUE(std::isnan(zero.y));
    EXPECT_TRUE(std::isnan(zero.z));
}

}  // namespace
