#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysers/benzene.h"
#include "analysers/cyclohexane.h"
#include "analysers/cyclopentane.h"
#include "ring_probe.h"

namespace {

template <typename Analyser>
struct Ring_size;
template <>
struct Ring_size<Benzene> {
    static constexpr int value = 6;
};
template <>
struct Ring_size<Cyclohexane> {
    static constexpr int value = 6;
};
template <>
struct Ring_size<Cyclopentane> {
    static constexpr int value = 5;
};

template <typename Analyser>
class Lifecycle : public ::testing::Test {
  protected:
    static std::vector<Point_3D> planar_ring() {
        const int n = Ring_size<Analyser>::value;
        std::vector<Point_3D> points;
        for (int k = 0; k < n; ++k) {
            const double a = k * 2.0 * 3.141592653589793 / n;
            points.push_back({1.4 * std::cos(a), 1.4 * std::sin(a), 0.0});
        }
        return points;
    }
};

using Analysers = ::testing::Types<Benzene, Cyclohexane, Cyclopentane>;
TYPED_TEST_SUITE(Lifecycle, Analysers);

TYPED_TEST(Lifecycle, RefusesToAnalyseAnUnfilledMolecule) {
    TypeParam fresh("fresh.pdb");
    EXPECT_EQ(fresh.translate_conformation(), "UNANALYSED");
    EXPECT_EQ(fresh.get_conformation(), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(fresh.analyse());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Molecule has to be filled before analysis!\n");
    EXPECT_EQ(fresh.get_conformation(), 0);

    // A failed assignment leaves the molecule unfilled as well.
    TypeParam partial("partial.pdb");
    std::vector<Point_3D> points = this->planar_ring();
    points.pop_back();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ring_probe::fill(partial, "LFC", points));
    EXPECT_FALSE(partial.analyse());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Not all atoms were found!\nMolecule has to be filled before analysis!\n");
    EXPECT_EQ(partial.translate_conformation(), "UNANALYSED");
}

TYPED_TEST(Lifecycle, RefusesASecondAnalysisAndKeepsTheFirstResult) {
    TypeParam ring("ring.pdb");
    ASSERT_TRUE(ring_probe::fill(ring, "LFC", this->planar_ring()));
    EXPECT_EQ(ring.get_conformation(), 0);
    ASSERT_TRUE(ring.analyse());
    EXPECT_EQ(ring.translate_conformation(), "FLAT");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ring.analyse());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Attempt to analyze the same molecule twice!\n");
    EXPECT_EQ(ring.translate_conformation(), "FLAT");
}

}  // namespace
