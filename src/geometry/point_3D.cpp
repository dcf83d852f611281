#include "geometry/point_3D.h"

#include <cmath>

double Point_3D::distance_from(const Point_3D& p, const Point_3D& q) {
    return std::hypot(std::hypot(p.x - q.x, p.y - q.y), p.z - q.z);
}
