#ifndef RINGCONF_GEOMETRY_POINT_3D_H
#define RINGCONF_GEOMETRY_POINT_3D_H

// A position in space, in the units of the input coordinates (Angstrom).
class Point_3D {
public:
    double x;
    double y;
    double z;

    Point_3D() : x(0.0), y(0.0), z(0.0) {}
    Point_3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    // Euclidean distance of p and q, as hypot(hypot(dx, dy), dz).
    static double distance_from(const Point_3D& p, const Point_3D& q);
};

#endif
