#ifndef RINGCONF_TESTS_ANALYSERS_RING_GEOMETRY_H
#define RINGCONF_TESTS_ANALYSERS_RING_GEOMETRY_H

// Rings built from puckering parameters or from a conformation code, for the
// Cremer-Pople tests. Every ring is a regular polygon numbered clockwise as
// seen from +z (so the mean-plane normal is +z before placement), with the
// given displacements along z, then turned and moved to a general position.

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "geometry/point_3D.h"

namespace ring_geometry {

const double pi = 3.14159265358979323846;
const double radius = 1.45;

// A fixed rotation (axis (1, 2, 3), 40 degrees) followed by a translation.
inline Point_3D place(double x, double y, double z) {
    const double len = std::sqrt(14.0);
    const double ux = 1.0 / len, uy = 2.0 / len, uz = 3.0 / len;
    const double c = std::cos(40.0 * pi / 180.0), s = std::sin(40.0 * pi / 180.0);
    const double dot = ux * x + uy * y + uz * z;
    const double cx = uy * z - uz * y, cy = uz * x - ux * z, cz = ux * y - uy * x;
    return {x * c + cx * s + ux * dot * (1 - c) + 12.5, y * c + cy * s + uy * dot * (1 - c) - 3.25,
            z * c + cz * s + uz * dot * (1 - c) + 40.0};
}

// Ring atom j (0-based) of n at angle -2 pi j / n, lifted by z[j] along the
// side from which the numbering runs clockwise.
inline std::vector<Point_3D> regular_ring(const std::vector<double>& z) {
    const std::size_t n = z.size();
    std::vector<Point_3D> points;
    for (std::size_t j = 0; j < n; ++j) {
        const double a = -2.0 * pi * static_cast<double>(j) / static_cast<double>(n);
        points.push_back(place(radius * std::cos(a), radius * std::sin(a), z[j]));
    }
    return points;
}

// The displacements the inverse Cremer-Pople formulas give for (q2, phi2)
// and, for six-rings, q3; phi2 in degrees.
inline std::vector<double> ideal_displacements(std::size_t n, double q2, double phi2_deg,
                                               double q3) {
    std::vector<double> z(n);
    const double phi2 = phi2_deg * pi / 180.0;
    for (std::size_t j = 0; j < n; ++j) {
        const double a = 4.0 * pi * static_cast<double>(j) / static_cast<double>(n);
        z[j] = std::sqrt(2.0 / static_cast<double>(n)) * q2 * std::cos(phi2 + a);
        if (n == 6) z[j] += std::sqrt(1.0 / 6.0) * q3 * (j % 2 == 0 ? 1.0 : -1.0);
    }
    return z;
}

// The displacements of a conformation code: ring positions written before
// the letter are lifted by h, those after it lowered by h, the rest stay in
// the plane; commas separate positions. "2,5B" lifts 2 and 5, "E2" lowers 2,
// "1H2" lifts 1 and lowers 2, "1C4" lifts 1 and lowers 4.
inline std::vector<double> code_displacements(const std::string& code, std::size_t n, double h) {
    std::vector<double> z(n, 0.0);
    double side = h;
    for (const char c : code) {
        if (c >= '1' && c <= '9') {
            z[static_cast<std::size_t>(c - '1')] = side;
        } else if (c != ',') {
            side = -h;
        }
    }
    return z;
}

// The same ring listed from its second atom on.
inline std::vector<Point_3D> shifted(const std::vector<Point_3D>& points) {
    std::vector<Point_3D> out(points.begin() + 1, points.end());
    out.push_back(points.front());
    return out;
}

// The same ring listed backwards from the same first atom.
inline std::vector<Point_3D> reversed(const std::vector<Point_3D>& points) {
    std::vector<Point_3D> out{points.front()};
    out.insert(out.end(), points.rbegin(), points.rend() - 1);
    return out;
}

}  // namespace ring_geometry

#endif
