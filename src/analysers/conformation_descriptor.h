#ifndef RINGCONF_ANALYSERS_CONFORMATION_DESCRIPTOR_H
#define RINGCONF_ANALYSERS_CONFORMATION_DESCRIPTOR_H

#include <cstddef>
#include <string_view>

#include "analysers/puckering.h"

// The canonical conformation nearest to a ring's puckering parameters, named
// with ring positions 1..N in the order the parameters were computed in:
// atoms above the reference plane (the side of the mean-plane normal, see
// puckering.h) are written before the letter, atoms below after it.
//
// - Q < 0.1 Angstrom: "planar".
// - Six-rings: theta < 22.5 gives "1C4", theta >= 157.5 gives "4C1"; between
//   them the theta bands [22.5, 67.5), [67.5, 112.5) and [112.5, 157.5) are
//   each cut into twelve 30-degree phi bins centred on 0, 30, ..., 330, a bin
//   being [c - 15, c + 15):
//     [22.5, 67.5):   1E 1H2 E2 3H2 3E 3H4 E4 5H4 5E 5H6 E6 1H6
//     [67.5, 112.5):  1,4B 1S5 B2,5 6S2 3,6B 3S1 B1,4 5S1 2,5B 2S6 B3,6 1S3
//     [112.5, 157.5): 4E 4H5 E5 6H5 6E 6H1 E1 2H1 2E 2H3 E3 4H3
//   A pyranose listed C1 C2 C3 C4 C5 O5 thus gets its usual code, with 6
//   standing for the ring oxygen.
// - Five-rings: twenty 18-degree phi bins centred on 0, 18, ..., 342:
//     1E 1T2 E2 3T2 3E 3T4 E4 5T4 5E 5T1 E1 2T1 2E 2T3 E3 4T3 4E 4T5 E5 1T5
//
// Listing the ring from another atom or backwards renames the code (see the
// renumbering rules in puckering.h) but keeps its class (descriptor_class),
// except for parameters exactly on a bin or band edge: an edge that closes a
// bin in one numbering opens it in the other, so, for example, theta = 67.5
// (a boat) becomes 112.5 (an envelope or half chair) one atom later.
//
// phi is taken modulo 360 and theta compared as given. The result is ""
// when ring_size is neither 5 nor 6 or when a parameter it needs (Q, and
// for a puckered ring phi and, for six-rings, theta) is NaN or infinite, as
// cremer_pople gives for degenerate rings. The view refers to a string
// literal: it stays valid for the whole run.
std::string_view conformation_descriptor(const Puckering& p, std::size_t ring_size);

// The coarse class of a descriptor: its letter C, B, S, H, E or T gives
// "CHAIR", "BOAT", "TWISTED BOAT", "HALF CHAIR", "ENVELOPE" or "TWIST", and
// "planar" gives "FLAT". Anything else, the empty descriptor of a
// degenerate ring included, gives "UNDEFINIED", the name the tool already
// reports when no class fits.
std::string_view descriptor_class(std::string_view descriptor);

#endif
