#include "analysers/proline_pucker.h"

#include "geometry/angle.h"

namespace {

const std::string_view proline_names[5] = {"N", "CA", "CB", "CG", "CD"};

// The position of each proline atom in the ring (count if absent).
bool find_positions(const std::string_view* names, std::size_t count, std::size_t* at) {
    if (names == nullptr || count != 5) return false;
    for (std::size_t a = 0; a < 5; ++a) {
        at[a] = count;
        for (std::size_t k = 0; k < count; ++k) {
            if (names[k] == proline_names[a]) {
                if (at[a] != count) return false;
                at[a] = k;
            }
        }
        if (at[a] == count) return false;
    }
    return true;
}

}  // namespace

bool is_proline_ring(const std::string_view* names, std::size_t count) {
    std::size_t at[5];
    return find_positions(names, count, at);
}

Pucker proline_pucker(const Point_3D* points, const std::string_view* names, std::size_t count) {
    std::size_t at[5];
    if (!find_positions(names, count, at)) return Pucker::none;
    const double chi1 = torsion_angle(points[at[0]], points[at[1]], points[at[2]], points[at[3]]);
    if (chi1 > 0.0) return Pucker::cg_endo;
    if (chi1 < 0.0) return Pucker::cg_exo;
    return Pucker::none;
}
