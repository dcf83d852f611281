#ifndef RINGCONF_ANALYSERS_PROLINE_PUCKER_H
#define RINGCONF_ANALYSERS_PROLINE_PUCKER_H

#include <cstddef>
#include <string_view>

#include "geometry/point_3D.h"
#include "model/ring_convention.h"

// Whether a ring's atoms are named N, CA, CB, CG and CD, in any order: a
// proline ring of any residue name (hydroxyproline too).
bool is_proline_ring(const std::string_view* names, std::size_t count);

// The pucker of a proline ring from its side-chain torsion chi1 =
// N-CA-CB-CG (IUPAC sign): Cgamma-endo (DOWN) when chi1 > 0, Cgamma-exo
// (UP) when chi1 < 0 (the L-proline convention). none for other rings, for
// chi1 exactly 0 and for degenerate points.
Pucker proline_pucker(const Point_3D* points, const std::string_view* names, std::size_t count);

#endif
