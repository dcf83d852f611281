#ifndef RINGCONF_ANALYSERS_CYCLOHEXANE_H
#define RINGCONF_ANALYSERS_CYCLOHEXANE_H

#include <string>
#include <vector>

#include "model/six_atom_ring.h"

// Classifies a six-membered saturated ring as FLAT, HALF CHAIR, BOAT,
// TWISTED BOAT, CHAIR or UNDEFINIED.
class Cyclohexane : public Six_atom_ring {
public:
    explicit Cyclohexane(std::string path);
    ~Cyclohexane() override;

    bool initialize(const std::vector<Atom*>& atoms) override;
    bool analyse() override;

    // Shape tests on the plane chosen by the last find_plane call; A0..A5
    // are the ring atoms counted from plane_index.
    bool is_flat() const;
    bool is_half_chair() const;
    bool is_boat() const;
    bool is_tw_boat() const;
    bool is_chair() const;
};

#endif
