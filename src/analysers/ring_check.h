#ifndef RINGCONF_ANALYSERS_RING_CHECK_H
#define RINGCONF_ANALYSERS_RING_CHECK_H

#include <array>
#include <string>

#include "geometry/point_3D.h"
#include "model/ring_result.h"

// A ring atom taken from the name list, as the check of the listed ring
// needs it: what tells its element, and its position.
struct Listed_atom {
    // The name as it stands in the file (PDB: the four name columns).
    std::string name;
    bool name_in_pdb_columns = false;
    std::string element;
    Point_3D position;
};

// Checks that the listed ring atoms of a ring are bonded in ring order (the
// bond rule of ring detection); marks the ring with the first pair that is
// not.
void check_listed_ring(Ring_result& ring, const std::array<Listed_atom, max_ring_size>& atoms);

#endif
