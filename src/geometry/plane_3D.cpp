#include "geometry/plane_3D.h"

#include <cmath>

Plane_3D::Plane_3D(const Point_3D& p1, const Point_3D& p2, const Point_3D& p3) {
    const Vector_3D u(p2, p1);
    const Vector_3D v(p2, p3);
    const Vector_3D n = Vector_3D::cross(u, v);
    a = n.x;
    b = n.y;
    c = n.z;
    d = -(n.x * p1.x + n.y * p1.y + n.z * p1.z);
}

double Plane_3D::distance_from(const Point_3D& p) const {
    return (a * p.x + b * p.y + c * p.z + d) / std::sqrt(a * a + b * b + c * c);
}

bool Plane_3D::is_on_plane(const Point_3D& p, double tolerance) const {
    return std::fabs(distance_from(p)) <= tolerance;
}
