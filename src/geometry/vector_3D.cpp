#include "geometry/vector_3D.h"

#include <cmath>

double Vector_3D::length() const { return std::sqrt(x * x + y * y + z * z); }

Vector_3D Vector_3D::get_normal() const {
    const double len = length();
    return {x / len, y / len, z / len};
}

double Vector_3D::dot(const Vector_3D& u, const Vector_3D& v) {
    return u.x * v.x + u.y * v.y + u.z * v.z;
}

Vector_3D Vector_3D::cross(const Vector_3D& u, const Vector_3D& v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
