#ifndef RINGCONF_ANALYSERS_RING_DESCRIPTION_H
#define RINGCONF_ANALYSERS_RING_DESCRIPTION_H

#include <cstddef>
#include <string_view>

#include "geometry/point_3D.h"
#include "model/puckering.h"
#include "model/ring_convention.h"

// A ring's puckering as its field writes it.
struct Ring_description {
    // Cremer-Pople parameters in the written order: the ring oxygen first
    // (O, C_a, ..., C_b) for carbohydrate and nucleotide rings, else the
    // given order. Q and max_dev do not depend on the order.
    Puckering puckering{};
    // The positional code (conformation_descriptor) of the order the code
    // is read from: C_a, ..., C_b, O for the field numberings, else the
    // given order. Its class is the ring's class.
    std::string_view positional_code;
    Ring_convention convention;
};

// Describes the ring points[0..count-1] (5 or 6 atoms in ring order) named
// names[0..count-1] (null: no names, positional). The numbering comes from
// the names (ring_numbering.h) unless rule is positional. The written code
// is the locant code of the positional code (locant_code.h); five-membered
// field rings get the Altona-Sundaralingam P and tm (pseudorotation.h),
// nucleotides their sugar pucker and proline rings (N CA CB CG CD, kept
// positional) theirs (proline_pucker.h); the pucker is "planar" where the
// code is. Degenerate points give NaN parameters and empty codes.
Ring_description describe_puckering(const Point_3D* points, const std::string_view* names,
                                    std::size_t count, Order_rule rule);

#endif
