#ifndef RINGCONF_ANALYSERS_CLASSIFY_H
#define RINGCONF_ANALYSERS_CLASSIFY_H

#include "geometry/point_3D.h"
#include "model/conformation.h"
#include "model/ring_type.h"

// The conformation the ring type's rules give a ring of ring_size(type)
// points in ring order.
Conformation classify_ring(Ring_type type, const Point_3D* ring);

#endif
