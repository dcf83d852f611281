#ifndef RINGCONF_ANALYSERS_BENZENE_H
#define RINGCONF_ANALYSERS_BENZENE_H

#include "analysers/six_ring.h"
#include "model/conformation.h"

// Decides whether an aromatic six-membered ring is FLAT (else UNDEFINIED).
class Benzene {
public:
    explicit Benzene(const Point_3D* ring);
    Benzene(const Point_3D* ring, Plane_choice plane);

    Conformation conformation() const;
    const Plane_choice& chosen_plane() const { return ring.chosen_plane(); }

    // The planarity test on the chosen plane.
    bool is_flat() const;

private:
    Six_ring ring;
};

#endif
