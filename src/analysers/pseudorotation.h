#ifndef RINGCONF_ANALYSERS_PSEUDOROTATION_H
#define RINGCONF_ANALYSERS_PSEUDOROTATION_H

#include "geometry/point_3D.h"
#include "model/ring_convention.h"

// The pseudorotation of a five-membered sugar ring after C. Altona and M.
// Sundaralingam, J. Am. Chem. Soc. 94, 8205 (1972). Angles in degrees.
struct Pseudorotation {
    double P;   // phase, [0, 360)
    double tm;  // amplitude (nu_max), >= 0
};

// The ring's points in the order O4', C1', C2', C3', C4' (a furanose O4,
// C1..C4; any ring oxygen first, then its carbons by locant). With the
// endocyclic torsions (IUPAC sign)
//   nu0 = C4'-O4'-C1'-C2', nu1 = O4'-C1'-C2'-C3', nu2 = C1'-C2'-C3'-C4',
//   nu3 = C2'-C3'-C4'-O4', nu4 = C3'-C4'-O4'-C1',
// tan P = ((nu4 + nu1) - (nu3 + nu0)) / (2 nu2 (sin 36 + sin 72)) and
// tm = nu2 / cos P; P is taken in the quadrant that makes tm >= 0.
// NaN for degenerate points.
Pseudorotation altona_sundaralingam(const Point_3D* ring_oxygen_first);

// The 36-degree sector of P that names a sugar pucker: [0, 36) C3'-endo,
// C4'-exo, O4'-endo, C1'-exo, [144, 180) C2'-endo, C3'-exo, C4'-endo,
// O4'-exo, C1'-endo, [324, 360) C2'-exo. P is taken modulo 360; none for NaN.
Pucker sugar_pucker(double P);

#endif
