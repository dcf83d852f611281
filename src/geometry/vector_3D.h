#ifndef RINGCONF_GEOMETRY_VECTOR_3D_H
#define RINGCONF_GEOMETRY_VECTOR_3D_H

#include "geometry/point_3D.h"

// A direction with length. Vector_3D(p, q) is p - q: it points from q to p.
class Vector_3D {
public:
    double x;
    double y;
    double z;

    Vector_3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    Vector_3D(const Point_3D& p, const Point_3D& q) : x(p.x - q.x), y(p.y - q.y), z(p.z - q.z) {}

    double length() const;
    // Unit vector of the same direction; the zero vector gives NaN components.
    Vector_3D get_normal() const;

    static double dot(const Vector_3D& u, const Vector_3D& v);
    // Right-handed u x v, first operand on the left.
    static Vector_3D cross(const Vector_3D& u, const Vector_3D& v);
};

#endif
