#ifndef RINGCONF_ANALYSERS_RING_NUMBERING_H
#define RINGCONF_ANALYSERS_RING_NUMBERING_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/ring_convention.h"

// Which numbering a ring's atom names call for, and the ring in the
// field's orders.
struct Field_numbering {
    Numbering numbering = Numbering::positional;
    // The locant a of the first carbon C_a (1 for nucleotides); 0 for
    // positional rings.
    std::uint8_t first_locant = 0;
    // The carbon-first order C_a, C_a+1, ..., C_b, O: entry k is the given
    // position (from 0) of its k-th atom. Positional rings: 0, 1, 2, ...
    std::array<std::uint8_t, 6> carbon_first{};
};

// The numbering of a ring of count (5 or 6) atoms named names[0..count-1]
// in ring order (position k bonded to k + 1 and the last to the first):
// - carbohydrate: one ring oxygen named O<n>, every other atom named C<k>,
//   the locants a..b consecutive and running around the ring from the
//   oxygen's one neighbour to its other (pyranoses O5 C1..C5, furanoses O4
//   C1..C4, sialic acids O6 C2..C6). A locant is a whole number from 1 to
//   99 written without a leading zero; a name with a prime or a star is no
//   carbohydrate name.
// - nucleotide: the five atoms C1' C2' C3' C4' O4' in that ring order,
//   each prime written ' or * (older files).
// - positional: every other ring, and every ring of fewer than 5 or more
//   than 6 atoms or without names (names null).
// Either direction of the list gives the same result.
Field_numbering field_numbering(const std::string_view* names, std::size_t count);

#endif
