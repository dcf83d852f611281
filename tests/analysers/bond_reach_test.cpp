// The two bodies of the bond search's first look give the same bits, and
// those of the portable body are the squared-distance rule.

#include "analysers/bond_reach.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "readers/byte_masks.h"

namespace {

struct Conformer {
    std::array<double, bond_reach::most> x, y, z, reach;
    bond_reach::Vertices vertices() const { return {x.data(), y.data(), z.data(), reach.data()}; }
};

// Vertices on a line, some at about a bond length apart (within a few
// units in the last place of the limit), some far off, some at huge
// coordinates whose differences overflow; past `count`, junk (NaN, inf)
// that must change no bit.
Conformer random_conformer(std::mt19937_64& random, std::size_t count) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> kind(0, 9);
    Conformer c;
    double at = 0.0;
    for (std::size_t k = 0; k < bond_reach::most; ++k) {
        if (k >= count) {
            const double junk[] = {std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(), -1e308, 0.0};
            c.x[k] = c.y[k] = c.z[k] = c.reach[k] = junk[k % 4];
            continue;
        }
        c.reach[k] = 0.5 + 0.5 * unit(random);
        const int which = kind(random);
        if (which == 0) {
            at = (unit(random) < 0.5 ? -1.0 : 1.0) * 1e308;  // differences overflow
        } else if (which < 5 && k > 0) {
            // About a reach sum from the last vertex, within a few ulps.
            const double wide = c.reach[k] + c.reach[k - 1];
            at = c.x[k - 1] + wide * (1.0 + (unit(random) - 0.5) * 4e-16);
        } else {
            at += 3.0 * unit(random);
        }
        c.x[k] = at;
        c.y[k] = which == 9 ? -0.0 : 0.0;
        c.z[k] = which == 8 ? 4.9e-324 : 0.0;  // a subnormal
    }
    return c;
}

TEST(BondReach, BodiesAgreeAndFollowTheRule) {
    std::mt19937_64 random(11);
    const bool avx2 = byte_masks::runs_here(byte_masks::Body::avx2);
    for (std::size_t count = 0; count <= bond_reach::most; ++count) {
        for (int trial = 0; trial < 40; ++trial) {
            const Conformer c = random_conformer(random, count);
            std::array<std::uint64_t, bond_reach::most> scalar{}, vector{};
            bond_reach::scalar_rows(c.vertices(), count, scalar.data());
            for (std::size_t a = 0; a < count; ++a) {
                for (std::size_t b = 0; b < bond_reach::most; ++b) {
                    bool expected = false;
                    if (b > a && b < count) {
                        const double dx = c.x[b] - c.x[a];
                        const double dy = c.y[b] - c.y[a];
                        const double dz = c.z[b] - c.z[a];
                        const double wide = c.reach[b] + c.reach[a];
                        // As the search first had it: beyond reach when the
                        // difference of the squares is positive.
                        expected = !(dx * dx + dy * dy + dz * dz - wide * wide > 0.0);
                    }
                    ASSERT_EQ((scalar[a] >> b & 1) != 0, expected)
                        << "count " << count << " a " << a << " b " << b;
                }
            }
            if (!avx2) continue;
            bond_reach::avx2_rows(c.vertices(), count, vector.data());
            for (std::size_t a = 0; a < count; ++a)
                ASSERT_EQ(vector[a], scalar[a]) << "count " << count << " a " << a;
        }
    }
}

}  // namespace
