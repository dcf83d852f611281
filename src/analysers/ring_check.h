#ifndef RINGCONF_ANALYSERS_RING_CHECK_H
#define RINGCONF_ANALYSERS_RING_CHECK_H

#include <array>

#include "analysers/ring_detection.h"
#include "model/ring_result.h"

// Checks that the listed ring atoms of a ring (its first ring.size atoms,
// in ring order; names and element fields as in the file) are bonded in
// ring order, by the bond rule of ring detection; marks the ring with the
// first pair that is not.
void check_listed_ring(Ring_result& ring, const std::array<Detection_atom, max_ring_size>& atoms);

#endif
