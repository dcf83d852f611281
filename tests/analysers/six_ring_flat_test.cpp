#include <gtest/gtest.h>

#include <vector>

#include "analysers/benzene.h"
#include "analysers/cyclohexane.h"
#include "ring_probe.h"

namespace {

// The chosen candidate 0: plane B through positions 0, 1 and 3 is z = 0, and
// the test atom 4 lies 0.1 above it, so plane A through 0, 1 and 4 is tilted
// about the bond 0-1 by 0.1 for every 8 / sqrt(5) away from it. Point (-1, 2)
// lies 0.05 from A, (1, -2) 0.05, and (-1, -5) 0.1375: each case moves one
// off-plane atom so that exactly one of the four on-plane tests fails.
std::vector<Point_3D> ring(const Point_3D& a2, const Point_3D& a5) {
    return {{2, 0, 0}, {1, 2, 0}, a2, {-2, 0, 0}, {-1, -2, 0.1}, a5};
}

template <typename Analyser>
void check_each_on_plane_test() {
    const Point_3D near_both_2(-1, 2, 0);
    const Point_3D near_both_5(1, -2, 0);
    const Point_3D on_a_only(-1, -5, 0.1375);
    const Point_3D on_b_only(-1, -5, 0);
    const struct {
        const char* label;
        Point_3D a2, a5;
        bool flat;
    } cases[] = {
        {"both near both planes", near_both_2, near_both_5, true},
        {"2 off plane A", on_b_only, near_both_5, false},
        {"5 off plane A", near_both_2, on_b_only, false},
        {"2 off plane B", on_a_only, near_both_5, false},
        {"5 off plane B", near_both_2, on_a_only, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<Point_3D> points = ring(c.a2, c.a5);
        EXPECT_EQ(Analyser(points.data(), Plane_choice{0, true}).is_flat(), c.flat);
        // Without a fitting plane nothing is flat.
        EXPECT_FALSE(Analyser(points.data(), Plane_choice{0, false}).is_flat());
    }
}

TEST(SixRingFlat, BenzeneNeedsBothOffPlaneAtomsOnBothPlanes) {
    check_each_on_plane_test<Benzene>();
}

TEST(SixRingFlat, CyclohexaneNeedsBothOffPlaneAtomsOnBothPlanes) {
    check_each_on_plane_test<Cyclohexane>();
}

}  // namespace
