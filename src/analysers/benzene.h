#ifndef RINGCONF_ANALYSERS_BENZENE_H
#define RINGCONF_ANALYSERS_BENZENE_H

#include <string>
#include <vector>

#include "model/six_atom_ring.h"

// Decides whether an aromatic six-membered ring is FLAT (else UNDEFINIED).
class Benzene : public Six_atom_ring {
public:
    explicit Benzene(std::string path);
    ~Benzene() override;

    bool initialize(const std::vector<Atom*>& atoms) override;
    bool analyse() override;

    // The planarity test on the plane chosen by the last find_plane call.
    bool is_flat() const;
};

#endif
