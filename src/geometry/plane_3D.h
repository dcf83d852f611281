#ifndef RINGCONF_GEOMETRY_PLANE_3D_H
#define RINGCONF_GEOMETRY_PLANE_3D_H

#include "geometry/point_3D.h"
#include "geometry/vector_3D.h"

// The plane a*x + b*y + c*z + d = 0. The normal (a, b, c) is not normalised;
// distances are divided by its length when they are computed.
class Plane_3D {
public:
    double a;
    double b;
    double c;
    double d;

    Plane_3D(double a_, double b_, double c_, double d_) : a(a_), b(b_), c(c_), d(d_) {}
    Plane_3D(const Vector_3D& n, double d_) : a(n.x), b(n.y), c(n.z), d(d_) {}
    // The plane through three points with the normal (p2 - p1) x (p2 - p3).
    // Collinear or coincident points give the zero normal: every distance
    // from such a plane is NaN and it holds no point.
    Plane_3D(const Point_3D& p1, const Point_3D& p2, const Point_3D& p3);

    // Signed distance; positive on the side into which the normal points.
    double distance_from(const Point_3D& p) const;
    // True when |distance| <= tolerance (inclusive); false for NaN.
    bool is_on_plane(const Point_3D& p, double tolerance) const;
};

#endif
