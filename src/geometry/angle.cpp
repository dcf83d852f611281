#include "geometry/angle.h"

#include <cmath>

namespace {

const double pi = 3.141592653589793;

double to_degrees(double radians) { return radians * 180.0 / pi; }

}  // namespace

double angle(const Vector_3D& u, const Vector_3D& v) {
    return to_degrees(std::acos(Vector_3D::dot(u.get_normal(), v.get_normal())));
}

double angle(const Point_3D& p1, const Point_3D& p2, const Point_3D& p3) {
    const Vector_3D a(p2, p3);
    const Vector_3D b(p2, p1);
    return to_degrees(std::acos(Vector_3D::dot(b.get_normal(), a.get_normal())));
}

double dihedral_angle(const Point_3D& p1, const Point_3D& p2, const Point_3D& p3,
                      const Point_3D& p4) {
    const Vector_3D n1 = Vector_3D::cross(Vector_3D(p2, p1), Vector_3D(p2, p3));
    const Vector_3D n2 = Vector_3D::cross(Vector_3D(p3, p2), Vector_3D(p3, p4));
    const Vector_3D axis = Vector_3D(p2, p3).get_normal();
    const double x = Vector_3D::dot(n1, n2);
    const double y = Vector_3D::dot(Vector_3D::cross(n1, n2), axis);
    return to_degrees(std::atan2(y, x));
}
