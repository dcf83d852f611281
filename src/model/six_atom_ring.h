#ifndef RINGCONF_MODEL_SIX_ATOM_RING_H
#define RINGCONF_MODEL_SIX_ATOM_RING_H

#include <string>

#include "model/ring.h"

class Atom;

// A six-membered ring. Candidate plane i runs through positions i, i+1 and
// i+3, its test atom is i+4 and its off-plane atoms are i+2 and i+5.
class Six_atom_ring : public Ring {
public:
    explicit Six_atom_ring(std::string path);
    // Abstract; the concrete analysers delete the atoms in ring_atoms.
    ~Six_atom_ring() override = 0;

    bool find_plane(double tolerance) override;

protected:
    // The planarity test both six-ring analysers share: with the chosen
    // candidate plane B = (A0, A1, A3) and A = (A0, A1, A4), the off-plane
    // atoms A2 and A5 lie within the tolerance of A and of B.
    bool off_plane_atoms_on_both_planes(double tolerance) const;

    static constexpr int size = 6;
    // The atom k positions after the start of the chosen candidate plane.
    const Atom& atom_at(int k) const { return *ring_atoms[(plane_index + k) % size]; }
    Atom* ring_atoms[size];
};

#endif
