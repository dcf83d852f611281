#include "analysers/puckering.h"

#include <cmath>
#include <limits>

namespace {

const double not_a_number = std::numeric_limits<double>::quiet_NaN();
const double degrees_per_radian = 57.295779513082320876798154814105;

// cos and sin of 2 pi k / N, correctly rounded, so that both harmonics of
// a ring use exact zeros and halves where the angles give them; the second
// harmonic 4 pi k / N uses index 2k mod N.
const double sqrt3_2 = 0.86602540378443864676372317075294;
const double cos6[6] = {1.0, 0.5, -0.5, -1.0, -0.5, 0.5};
const double sin6[6] = {0.0, sqrt3_2, sqrt3_2, 0.0, -sqrt3_2, -sqrt3_2};
const double cos72 = 0.30901699437494742410229341718282;
const double cos144 = -0.80901699437494742410229341718282;
const double sin72 = 0.95105651629515357211643933337938;
const double sin144 = 0.58778525229247312916870595463907;
const double cos5[5] = {1.0, cos72, cos144, cos144, cos72};
const double sin5[5] = {0.0, sin72, sin144, -sin144, -sin72};

Puckering undefined() {
    return {not_a_number, not_a_number, not_a_number, not_a_number,
            not_a_number, not_a_number, not_a_number};
}

// atan2 in degrees, folded into [0, 360), without negative zero.
double full_turn_degrees(double y, double x) {
    double d = std::atan2(y, x) * degrees_per_radian;
    if (d < 0.0) d += 360.0;
    if (d >= 360.0) d = 0.0;  // a tiny negative angle rounds up to 360
    if (d == 0.0) d = 0.0;
    return d;
}

}  // namespace

Puckering cremer_pople(const Point_3D* points, std::size_t count) {
    if (points == nullptr || (count != 5 && count != 6)) return undefined();
    const double* cosines = count == 6 ? cos6 : cos5;
    const double* sines = count == 6 ? sin6 : sin5;
    const double n_atoms = static_cast<double>(count);

    double cx = 0.0, cy = 0.0, cz = 0.0;
    for (std::size_t j = 0; j < count; ++j) {
        cx += points[j].x;
        cy += points[j].y;
        cz += points[j].z;
    }
    cx /= n_atoms;
    cy /= n_atoms;
    cz /= n_atoms;

    double rx[6], ry[6], rz[6];
    double s1x = 0.0, s1y = 0.0, s1z = 0.0;  // R'
    double c1x = 0.0, c1y = 0.0, c1z = 0.0;  // R''
    for (std::size_t j = 0; j < count; ++j) {
        rx[j] = points[j].x - cx;
        ry[j] = points[j].y - cy;
        rz[j] = points[j].z - cz;
        s1x += rx[j] * sines[j];
        s1y += ry[j] * sines[j];
        s1z += rz[j] * sines[j];
        c1x += rx[j] * cosines[j];
        c1y += ry[j] * cosines[j];
        c1z += rz[j] * cosines[j];
    }
    double nx = s1y * c1z - s1z * c1y;
    double ny = s1z * c1x - s1x * c1z;
    double nz = s1x * c1y - s1y * c1x;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(length > 0.0) || !std::isfinite(length)) return undefined();
    nx /= length;
    ny /= length;
    nz /= length;

    // The second harmonic's index 2j mod N, for N = 5 and 6.
    static const std::size_t twice5[5] = {0, 2, 4, 1, 3};
    static const std::size_t twice6[6] = {0, 2, 4, 0, 2, 4};
    const std::size_t* twice = count == 6 ? twice6 : twice5;
    double sum_cos = 0.0, sum_sin = 0.0, sum_alternating = 0.0, max_dev = 0.0;
    for (std::size_t j = 0; j < count; ++j) {
        const double z = rx[j] * nx + ry[j] * ny + rz[j] * nz;
        const std::size_t k = twice[j];
        sum_cos += z * cosines[k];
        sum_sin += z * sines[k];
        sum_alternating += j % 2 == 0 ? z : -z;
        // std::fmax's value: a NaN deviation leaves the largest as it is.
        const double deviation = std::fabs(z);
        if (deviation > max_dev) max_dev = deviation;
    }
    const double scale2 = std::sqrt(2.0 / n_atoms);
    const double q2_cos = scale2 * sum_cos;
    const double q2_sin = -scale2 * sum_sin;

    Puckering p;
    p.q2 = std::sqrt(q2_cos * q2_cos + q2_sin * q2_sin);
    p.phi2 = full_turn_degrees(q2_sin, q2_cos);
    p.phi = p.phi2;
    p.max_dev = max_dev;
    if (count == 6) {
        p.q3 = std::sqrt(1.0 / n_atoms) * sum_alternating;
        p.Q = std::sqrt(p.q2 * p.q2 + p.q3 * p.q3);
        p.theta = std::atan2(p.q2, p.q3) * degrees_per_radian;
    } else {
        p.q3 = not_a_number;
        p.Q = p.q2;
        p.theta = not_a_number;
    }
    return p;
}
