#ifndef RINGCONF_TESTS_ANALYSERS_RING_PROBE_H
#define RINGCONF_TESTS_ANALYSERS_RING_PROBE_H

#include <ostream>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "analysers/plane_search.h"
#include "geometry/point_3D.h"
#include "model/conformation.h"

// Failure messages name the conformation.
inline void PrintTo(Conformation c, std::ostream* out) { *out << conformation_label(c); }

namespace ring_probe {

// What an analyser gave a ring: the conformation and the chosen candidate
// plane.
struct Analysed {
    Conformation conformation;
    std::string_view name;  // its label
    Plane_choice plane;
};

// Classifies the points (ring order) with the searched plane.
template <typename Analyser>
Analysed analyse(const std::vector<Point_3D>& points) {
    const Analyser ring(points.data());
    return {ring.conformation(), conformation_label(ring.conformation()), ring.chosen_plane()};
}

// A six-membered ring whose positions 0, 1, 3 and 4 lie in z = 0; the planes
// through 0, 1 and 3 and through 0, 1 and 4 have the normal (0, 0, -8), a
// power of two, so positions 2 and 5 lie exactly -z2 and -z5 from both.
inline std::vector<Point_3D> seat(double z2, double z5) {
    return {{2, 0, 0}, {1, 2, 0}, {-1, 2, z2}, {-2, 0, 0}, {-1, -2, 0}, {1, -2, z5}};
}

}  // namespace ring_probe

#endif
