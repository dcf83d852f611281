#include "geometry/angle.h"

#include <cmath>

namespace {

const double pi = 3.141592653589793;

double to_degrees(double radians) { return radians * 180.0 / pi; }

}  // namespace

double dihedral_angle(const Point_3D& p1, const Point_3D& p2, const Point_3D& p3,
                      const Point_3D& p4) {
    const Vector_3D n1 = Vector_3D::cross(Vector_3D(p2, p1), Vector_3D(p2, p3));
    const Vector_3D n2 = Vector_3D::cross(Vector_3D(p3, p2), Vector_3D(p3, p4));
    const Vector_3D axis = Vector_3D(p2, p3).get_normal();
    const double x = Vector_3D::dot(n1, n2);
    const double y = Vector_3D::dot(Vector_3D::cross(n1, n2), axis);
    return to_degrees(std::atan2(y, x));
}

double torsion_angle(const Point_3D& p1, const Point_3D& p2, const Point_3D& p3,
                     const Point_3D& p4) {
    return -dihedral_angle(p1, p2, p3, p4);
}
