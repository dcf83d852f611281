#ifndef RINGCONF_MODEL_RING_H
#define RINGCONF_MODEL_RING_H

#include <cstdint>
#include <string>
#include <vector>

#include "model/molecule.h"

class Atom;

// A molecule whose analysed part is one ring of atoms. Ring position k holds
// the atom named by the k-th name of a name-list line; positions follow the
// ring's bonds and wrap around.
class Ring : public Molecule {
public:
    explicit Ring(std::string path);

    // Chooses the candidate plane whose test atom lies nearest to it, stores
    // its start position in plane_index and returns whether that distance is
    // within the tolerance. Requires every ring position to hold an atom.
    virtual bool find_plane(double tolerance) = 0;

    // True when the name is accepted at this ring position for the ligand.
    bool is_valid_atom_name(int position, const std::string& name) const;

protected:
    // The candidate-plane search shared by both ring sizes: for each start i
    // in ascending order the plane runs through positions i, i + first and
    // i + second and the test atom is i + test (all modulo the ring size).
    bool choose_plane(Atom* const* atoms, int size, int first, int second, int test,
                      double tolerance);

    // Recognises the ligand by the first record's residue name and copies
    // each ring atom, by its trimmed name, into its ring position.
    bool assign_ring_atoms(const std::vector<Atom*>& atoms, Atom** slots, int size);

    bool plane_found;
    std::int32_t plane_index;
};

#endif
