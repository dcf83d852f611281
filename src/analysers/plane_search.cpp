#include "analysers/plane_search.h"

#include <cmath>
#include <limits>

#include "geometry/plane_3D.h"

Plane_choice choose_plane(const Point_3D* points, int size, int first, int second, int test,
                          double tolerance) {
    double best = std::numeric_limits<double>::max();
    Plane_choice choice;
    for (int i = 0; i < size; ++i) {
        const Plane_3D plane(points[i], points[(i + first) % size], points[(i + second) % size]);
        const Point_3D& test_atom = points[(i + test) % size];
        const double distance = std::fabs(plane.distance_from(test_atom));
        if (distance < best) {
            choice.index = i;
            best = distance;
            // What is_on_plane tells, from the distance found.
            if (distance <= tolerance) choice.found = true;
        }
    }
    return choice;
}
