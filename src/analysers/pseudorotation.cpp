#include "analysers/pseudorotation.h"

#include <cmath>
#include <limits>

#include "geometry/angle.h"

namespace {

const double degrees_per_radian = 57.295779513082320876798154814105;
const double sin36 = 0.58778525229247312916870595463907;
const double sin72 = 0.95105651629515357211643933337938;

const Pucker sectors[10] = {Pucker::c3_endo, Pucker::c4_exo, Pucker::o4_endo, Pucker::c1_exo,
                            Pucker::c2_endo, Pucker::c3_exo, Pucker::c4_endo, Pucker::o4_exo,
                            Pucker::c1_endo, Pucker::c2_exo};

}  // namespace

Pseudorotation altona_sundaralingam(const Point_3D* r) {
    const double nu0 = torsion_angle(r[4], r[0], r[1], r[2]);
    const double nu1 = torsion_angle(r[0], r[1], r[2], r[3]);
    const double nu2 = torsion_angle(r[1], r[2], r[3], r[4]);
    const double nu3 = torsion_angle(r[2], r[3], r[4], r[0]);
    const double nu4 = torsion_angle(r[3], r[4], r[0], r[1]);
    const double a = (nu4 + nu1) - (nu3 + nu0);
    const double b = 2.0 * nu2 * (sin36 + sin72);
    if (!std::isfinite(a) || !std::isfinite(b)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    double P = std::atan2(a, b) * degrees_per_radian;
    if (P < 0.0) P += 360.0;
    if (P >= 360.0 || P == 0.0) P = 0.0;
    // atan2 gives cos P the sign of nu2, so nu2 / cos P = |(a, b)| / (b / nu2),
    // which stays exact where cos P is near zero.
    const double tm = std::hypot(a, b) / (2.0 * (sin36 + sin72));
    return {P, tm};
}

Pucker sugar_pucker(double P) {
    if (!std::isfinite(P)) return Pucker::none;
    P = std::fmod(P, 360.0);
    if (P < 0.0) P += 360.0;
    if (P >= 360.0) P = 0.0;
    int k = static_cast<int>(P / 36.0);
    if (P < 36.0 * k) --k;
    if (P >= 36.0 * (k + 1)) ++k;
    return sectors[((k % 10) + 10) % 10];
}
