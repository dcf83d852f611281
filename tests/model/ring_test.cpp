#include "model/ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/five_atom_ring.h"
#include "model/six_atom_ring.h"
#include "pdb/atom.h"

namespace {

// Concrete rings that take their atoms straight from a list of points and
// expose the plane search state.
template <typename Base, int N>
class Test_ring : public Base {
  public:
    explicit Test_ring(const std::vector<Point_3D>& points = {}) : Base("ring.pdb") {
        for (std::size_t k = 0; k < points.size() && k < N; ++k) {
            Atom* atom = new Atom();
            atom->coordinates = points[k];
            atom->coordinates_read = true;
            this->ring_atoms[k] = atom;
        }
    }
    ~Test_ring() override {
        for (Atom* atom : this->ring_atoms) delete atom;
    }
    bool initialize(const std::vector<Atom*>&) override { return false; }
    bool analyse() override { return false; }

    using Base::plane_found;
    using Base::plane_index;
};

using Six = Test_ring<Six_atom_ring, 6>;
using Five = Test_ring<Five_atom_ring, 5>;

std::vector<Point_3D> regular(int n, double z) {
    std::vector<Point_3D> points;
    for (int k = 0; k < n; ++k) {
        const double a = k * 2.0 * 3.141592653589793 / n;
        points.push_back({1.4 * std::cos(a), 1.4 * std::sin(a), z});
    }
    return points;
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

TEST(Ring, RegistersFlatOnceAndKeepsAnExistingCode) {
    {
        Six six;
        Five five;
        EXPECT_EQ(Molecule::conformations.at("FLAT"), 2);
        EXPECT_EQ(Molecule::conformations.count("FLAT"), 1u);
        EXPECT_FALSE(six.plane_found);
        EXPECT_EQ(six.plane_index, 0);
    }
    Molecule::conformations["FLAT"] = 9;
    {
        Six six;
        EXPECT_EQ(Molecule::conformations.at("FLAT"), 9);
    }
    Molecule::conformations["FLAT"] = 2;
}

TEST(Ring, CoplanarRingChoosesTheFirstCandidateForAnyTolerance) {
    // Every candidate has distance 0: the first one wins the tie.
    Six six(regular(6, 1.5));
    EXPECT_TRUE(six.find_plane(0.0));
    EXPECT_EQ(six.plane_index, 0);
    Five five(regular(5, -2.0));
    EXPECT_TRUE(five.find_plane(0.0));
    EXPECT_EQ(five.plane_index, 0);
}

TEST(Ring, ChoosesTheCandidateOfTheTable) {
    Six six(six_fits_at_3);
    EXPECT_TRUE(six.find_plane(0.1));
    EXPECT_EQ(six.plane_index, 3);
    Five five(five_fits_at_2);
    EXPECT_TRUE(five.find_plane(0.1));
    EXPECT_EQ(five.plane_index, 2);
}

TEST(Ring, ToleranceBoundIsInclusiveAndTheChoiceDoesNotDependOnIt) {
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
        Six six(six_fits_at_3);
        EXPECT_EQ(six.find_plane(c.tolerance), c.fits);
        EXPECT_EQ(six.plane_index, 3);
        Five five(five_fits_at_2);
        EXPECT_EQ(five.find_plane(c.tolerance), c.fits);
        EXPECT_EQ(five.plane_index, 2);
    }
    // A negative tolerance fails even where every distance is 0.
    Six flat(regular(6, 0.0));
    EXPECT_FALSE(flat.find_plane(-0.1));
    EXPECT_EQ(flat.plane_index, 0);
}

TEST(Ring, ChoosesAgainOnEveryCall) {
    Six six(six_fits_at_3);
    six.plane_index = 5;
    EXPECT_FALSE(six.find_plane(0.01));
    EXPECT_EQ(six.plane_index, 3);
}

TEST(Ring, NeverChoosesACandidateWithoutAPlane) {
    // Positions 0, 1 and 3 on one line: candidate 0 has no plane, and the
    // others (all in z = 0) fit exactly, so candidate 1 is chosen.
    Six six({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {2, -1, 0}, {1, -1, 0}});
    EXPECT_TRUE(six.find_plane(0.0));
    EXPECT_EQ(six.plane_index, 1);
}

TEST(Ring, CoincidentAtomsChooseNothing) {
    const std::vector<Point_3D> same(6, Point_3D(1, 2, 3));
    Six six(same);
    EXPECT_FALSE(six.find_plane(0.1));
    EXPECT_EQ(six.plane_index, 0);
    six.plane_index = 4;
    EXPECT_FALSE(six.find_plane(1e300));
    EXPECT_EQ(six.plane_index, 4);
    Five five(std::vector<Point_3D>(5, Point_3D(0, 0, 0)));
    EXPECT_FALSE(five.find_plane(0.1));
    EXPECT_EQ(five.plane_index, 0);
}

}  // namespace
