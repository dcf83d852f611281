#ifndef RINGCONF_TESTS_ANALYSERS_RING_PROBE_H
#define RINGCONF_TESTS_ANALYSERS_RING_PROBE_H

#include <string>
#include <vector>

#include "geometry/point_3D.h"
#include "model/molecule.h"
#include "pdb/atom.h"

namespace ring_probe {

// A ring atom as a record would give it: name with the usual blanks around
// it, coordinates marked as read.
inline Atom* make_atom(const std::string& name, const std::string& residue, const Point_3D& at) {
    Atom* atom = new Atom();
    atom->atom_name = name;
    atom->residue_name = residue;
    atom->coordinates = at;
    atom->coordinates_read = true;
    return atom;
}

// Fills the analyser through initialize: the ligand `residue` accepts C1..CN
// at positions 0..N-1, and the points are given in ring order.
template <typename Analyser>
bool fill(Analyser& molecule, const std::string& residue, const std::vector<Point_3D>& points) {
    std::vector<std::vector<std::string>>& positions = Molecule::atom_names[residue];
    positions.clear();
    std::vector<Atom*> atoms;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::string name = "C" + std::to_string(k + 1);
        positions.push_back({name});
        atoms.push_back(make_atom(" " + name + " ", residue, points[k]));
    }
    const bool ok = molecule.initialize(atoms);
    for (Atom* atom : atoms) delete atom;
    return ok;
}

// Exposes the plane search state so that a test can check the chosen
// candidate or pin one.
template <typename Analyser>
class Probe : public Analyser {
  public:
    Probe() : Analyser("probe.pdb") {}
    using Analyser::plane_found;
    using Analyser::plane_index;
};

}  // namespace ring_probe

#endif
