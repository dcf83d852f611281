#include "analysers/benzene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/plane_3D.h"
#include "ring_probe.h"

namespace {

std::vector<Point_3D> hexagon(int lifted = -1, double lift = 0.0) {
    std::vector<Point_3D> points;
    for (int k = 0; k < 6; ++k) {
        const double a = k * 3.141592653589793 / 3.0;
        points.push_back({1.39 * std::cos(a), 1.39 * std::sin(a), k == lifted ? lift : 0.0});
    }
    return points;
}

using ring_probe::seat;

using ring_probe::Analysed;

Analysed analyse(const std::vector<Point_3D>& points) {
    return ring_probe::analyse<Benzene>(points);
}

const Conformation flat = Conformation::flat;
const Conformation undefined = Conformation::undefined;

TEST(Benzene, FlatWhenBothOffPlaneAtomsLieOnBothPlanes) {
    const double above_01 = std::nextafter(0.1, 1.0);
    const struct {
        const char* label;
        std::vector<Point_3D> points;
        Conformation expected;
    } cases[] = {
        {"planar hexagon", hexagon(), flat},
        {"position 2 lifted by 0.05", hexagon(2, 0.05), flat},
        {"position 2 lifted by 0.2", hexagon(2, 0.2), undefined},
        {"position 5 lifted by 0.2", hexagon(5, -0.2), undefined},
        {"off-plane atoms exactly 0.1", seat(0.1, -0.1), flat},
        {"position 2 just beyond 0.1", seat(above_01, 0.0), undefined},
        {"position 5 just beyond 0.1", seat(0.0, -above_01), undefined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Analysed result = analyse(c.points);
        EXPECT_TRUE(result.plane.found);
        EXPECT_EQ(result.plane.index, 0);
        EXPECT_EQ(result.conformation, c.expected);
    }
}

TEST(Benzene, UndefinedWithoutAFittingPlane) {
    // A twisted ring: no four atoms i, i+1, i+3, i+4 within 0.1 of a plane.
    const std::vector<Point_3D> twisted = {{2.0, 1.339, 0.409}, {-0.5, 1.4, 0}, {-0.6, 0.6, -0.9},
                                           {0, 0, 0},           {1.5, 0, 0},    {2.1, 0.6, -0.9}};
    const Analysed result = analyse(twisted);
    EXPECT_FALSE(result.plane.found);
    EXPECT_EQ(result.conformation, undefined);
}

TEST(Benzene, UndefinedWhenTheSecondPlaneHasNoNormal) {
    // All in z = 0, but positions 0, 1 and 4 on one line: the plane through
    // them is undefined, so its on-plane tests fail.
    const std::vector<Point_3D> p = {{0, 0, 0}, {1, 0, 0},  {1, 1, 0},
                                     {0, 2, 0}, {-1, 0, 0}, {-1, -1, 0}};
    ASSERT_TRUE(std::isnan(Plane_3D(p[0], p[1], p[4]).distance_from(p[2])));
    const Analysed result = analyse(p);
    EXPECT_TRUE(result.plane.found);
    EXPECT_EQ(result.plane.index, 0);
    EXPECT_EQ(result.conformation, undefined);
}

}  // namespace
