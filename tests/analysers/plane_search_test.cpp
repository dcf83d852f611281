// The candidate-plane search of both ring sizes.

#include "analysers/plane_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<Point_3D> regular(int n, double z) {
    std::vector<Point_3D> points;
    for (int k = 0; k < n; ++k) {
        const double a = k * 2.0 * 3.141592653589793 / n;
        points.push_back({1.4 * std::cos(a), 1.4 * std::sin(a), z});
    }
    return points;
}

Plane_choice six(const std::vector<Point_3D>& points, double tolerance) {
    return find_six_ring_plane(points.data(), tolerance);
}

Plane_choice five(const std::vector<Point_3D>& points, double tolerance) {
    return find_five_ring_plane(points.data(), tolerance);
}

// Only candidate 3 (plane through 3, 4 and 0, test atom 1) comes near: the
// plane is z = 0 with the normal (0, 0, -4), and position 1 lies exactly
// 0.05 from it. The other candidates' test atoms are 0.48 or more away.
const std::vector<Point_3D> six_fits_at_3 = {{1, 0, 0},  {0.5, 0.2, 0.05}, {-0.5, 1, 0.8},
                                             {-1, 0, 0}, {-0.5, -2, 0},    {0.5, -1.5, 0.8}};
// Likewise only candidate 2 of a five-ring (plane through 2, 3 and 4, test
// atom 0) comes near, with position 0 exactly 0.05 from it.
const std::vector<Point_3D> five_fits_at_2 = {
    {1.5, -0.5, 0.05}, {0, 2, 0.9}, {-2, 0, 0}, {-1, -2, 0}, {1, -2, 0}};

TEST(PlaneSearch, CoplanarRingChoosesTheFirstCandidateForAnyTolerance) {
    // Every candidate has distance 0: the first one wins the tie.
    const Plane_choice s = six(regular(6, 1.5), 0.0);
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.index, 0);
    const Plane_choice f = five(regular(5, -2.0), 0.0);
    EXPECT_TRUE(f.found);
    EXPECT_EQ(f.index, 0);
}

TEST(PlaneSearch, EachRingSizeUsesItsOwnCandidates) {
    const Plane_choice s = six(six_fits_at_3, 0.1);
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.index, 3);
    const Plane_choice f = five(five_fits_at_2, 0.1);
    EXPECT_TRUE(f.found);
    EXPECT_EQ(f.index, 2);
}

TEST(PlaneSearch, ToleranceBoundIsInclusiveAndTheChoiceDoesNotDependOnIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double tolerance;
        bool fits;
    } cases[] = {
        {0.05, true}, {std::nextafter(0.05, 0.0), false},
        {0.0, false}, {-1.0, false},
        {nan, false}, {1e300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tolerance);
        const Plane_choice s = six(six_fits_at_3, c.tolerance);
        EXPECT_EQ(s.found, c.fits);
        EXPECT_EQ(s.index, 3);
        const Plane_choice f = five(five_fits_at_2, c.tolerance);
        EXPECT_EQ(f.found, c.fits);
        EXPECT_EQ(f.index, 2);
    }
    // A negative tolerance fails even where every distance is 0.
    const Plane_choice flat = six(regular(6, 0.0), -0.1);
    EXPECT_FALSE(flat.found);
    EXPECT_EQ(flat.index, 0);
}

TEST(PlaneSearch, NeverChoosesACandidateWithoutAPlane) {
    // Positions 0, 1 and 3 on one line: candidate 0 has no plane, and the
    // others (all in z = 0) fit exactly, so candidate 1 is chosen.
    const Plane_choice s =
        six({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {2, -1, 0}, {1, -1, 0}}, 0.0);
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.index, 1);
}

TEST(PlaneSearch, CoincidentAtomsChooseNothing) {
    for (const double tolerance : {0.1, 1e300}) {
        SCOPED_TRACE(tolerance);
        const Plane_choice s = six(std::vector<Point_3D>(6, Point_3D(1, 2, 3)), tolerance);
        EXPECT_FALSE(s.found);
        EXPECT_EQ(s.index, 0);
        const Plane_choice f = five(std::vector<Point_3D>(5, Point_3D(0, 0, 0)), tolerance);
        EXPECT_FALSE(f.found);
        EXPECT_EQ(f.index, 0);
    }
}

}  // namespace
