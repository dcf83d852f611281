#ifndef RINGCONF_GEOMETRY_ANGLE_H
#define RINGCONF_GEOMETRY_ANGLE_H

#include "geometry/point_3D.h"
#include "geometry/vector_3D.h"

// All results are in degrees.

// Signed torsion about the axis p2-p3, -180 to 180. The sign is the mirror
// image of the IUPAC convention; its magnitude is the angle between the
// planes (p1, p2, p3) and (p2, p3, p4).
double dihedral_angle(const Point_3D& p1, const Point_3D& p2, const Point_3D& p3,
                      const Point_3D& p4);

// Torsion p1-p2-p3-p4 with the IUPAC sign (positive when, seen along
// p2 -> p3, the bond to p1 turns clockwise onto the bond to p4), -180 to 180.
double torsion_angle(const Point_3D& p1, const Point_3D& p2, const Point_3D& p3,
                     const Point_3D& p4);

#endif
