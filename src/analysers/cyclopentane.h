#ifndef RINGCONF_ANALYSERS_CYCLOPENTANE_H
#define RINGCONF_ANALYSERS_CYCLOPENTANE_H

#include <string>
#include <vector>

#include "model/five_atom_ring.h"

// Classifies a five-membered ring as FLAT, ENVELOPE, TWIST or UNDEFINIED.
class Cyclopentane : public Five_atom_ring {
public:
    explicit Cyclopentane(std::string path);
    ~Cyclopentane() override;

    bool initialize(const std::vector<Atom*>& atoms) override;
    bool analyse() override;

    // Shape tests on the plane chosen by the last find_plane call; A0..A4
    // are the ring atoms counted from plane_index.
    bool is_flat() const;
    bool is_envelope() const;
    bool is_twist() const;
};

#endif
