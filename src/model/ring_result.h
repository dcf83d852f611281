#ifndef RINGCONF_MODEL_RING_RESULT_H
#define RINGCONF_MODEL_RING_RESULT_H

#include <array>
#include <cstddef>

#include "geometry/point_3D.h"
#include "model/conformation.h"
#include "model/residue_id.h"

// The largest ring any ring type has.
constexpr std::size_t max_ring_size = 6;

// One analysed ring: its points in name-list order, where it comes from and
// the conformation the rules gave it.
struct Ring_result {
    std::array<Point_3D, max_ring_size> points;
    std::size_t size = 0;
    Residue_id residue;
    Conformation conformation = Conformation::unanalysed;
};

#endif
