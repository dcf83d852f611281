#ifndef RINGCONF_ANALYSERS_PUCKERING_H
#define RINGCONF_ANALYSERS_PUCKERING_H

#include <cstddef>

#include "geometry/point_3D.h"
#include "model/puckering.h"

// Cremer-Pople puckering parameters of a five- or six-membered ring
// (J. Am. Chem. Soc. 97, 1354, 1975). Lengths in the units of the
// coordinates (Angstrom), angles in degrees.
//
// The ring atoms are numbered j = 1..N in the order given. After centring
// the points, R' = sum R_j sin(2 pi (j-1)/N) and R'' = sum R_j cos(2 pi (j-1)/N)
// span the mean plane; its normal is n = R' x R'' / |R' x R''| and
// z_j = R_j . n is the displacement of atom j from the plane.
//
// Conventions that follow from these definitions:
// - "Above" the mean plane is the side n points to; seen from there the
//   numbering runs clockwise.
// - q2 >= 0 and phi2 in [0, 360): q2 cos(phi2) = sqrt(2/N) sum z_j cos(4 pi (j-1)/N),
//   q2 sin(phi2) = -sqrt(2/N) sum z_j sin(4 pi (j-1)/N).
// - Six-rings: q3 = sqrt(1/6) sum (-1)^(j-1) z_j (signed), Q = sqrt(q2^2 + q3^2),
//   theta = atan2(q2, q3) in [0, 180] and phi = phi2. theta = 0 puts atoms
//   1, 3, 5 above the plane and 2, 4, 6 below it.
// - Five-rings: Q = q2, phi = phi2; q3 and theta are NaN.
// - Renumbering: starting the list one atom later keeps n and maps
//   theta -> 180 - theta, phi -> phi + 120 (six-rings) or phi -> phi + 144
//   (five-rings), modulo 360. Reversing the list (same first atom) flips n
//   and maps theta -> 180 - theta, phi -> 180 - phi.
// - phi carries little meaning near theta = 0 or 180 (q2 near 0), and none
//   when q2 is exactly 0: then it is whatever atan2 gives for the signed zeros.
// (The result type is in model/puckering.h.)

// The parameters of the ring points[0..count-1], count 5 or 6.
// Every field is NaN when the mean plane is undefined: count other than 5
// or 6, a null pointer, coincident or collinear points, or any coordinate
// NaN or infinite, or coordinates so large or so small that the plane
// normal overflows or underflows.
// Allocation-free; reads each point once.
Puckering cremer_pople(const Point_3D* points, std::size_t count);

#endif
