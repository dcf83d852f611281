#ifndef RINGCONF_MODEL_FIVE_ATOM_RING_H
#define RINGCONF_MODEL_FIVE_ATOM_RING_H

#include <string>

#include "model/ring.h"

class Atom;

// A five-membered ring. Candidate plane i runs through positions i, i+1 and
// i+2, its test atom is i+3 and its off-plane atom is i+4.
class Five_atom_ring : public Ring {
public:
    explicit Five_atom_ring(std::string path);
    // Abstract; the concrete analyser deletes the atoms in ring_atoms.
    ~Five_atom_ring() override = 0;

    bool find_plane(double tolerance) override;

protected:
    static constexpr int size = 5;
    // The atom k positions after the start of the chosen candidate plane.
    const Atom& atom_at(int k) const { return *ring_atoms[(plane_index + k) % size]; }
    Atom* ring_atoms[size];
};

#endif
