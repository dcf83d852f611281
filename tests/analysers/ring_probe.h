#ifndef RINGCONF_TESTS_ANALYSERS_RING_PROBE_H
#define RINGCONF_TESTS_ANALYSERS_RING_PROBE_H

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

    // Pins the plane search result, as if find_plane had chosen `index`.
    void pin(int index, bool found) {
        plane_index = index;
        plane_found = found;
    }
};

// The registry name of a code. Test programs that build both ring sizes
// register codes 3 and 4 twice; the names of the other ring size are passed
// over.
inline std::string name_of(std::int16_t code, const std::vector<std::string>& other_ring_names) {
    for (const auto& entry : Molecule::conformations) {
        if (entry.second != code) continue;
        bool other = false;
        for (const std::string& name : other_ring_names) other = other || entry.first == name;
        if (!other) return entry.first;
    }
    return "?";
}

// What analyse left: the conformation code and its name, and the chosen
// candidate plane.
struct Analysed {
    std::int16_t code;
    std::string name;
    bool plane_found;
    int plane_index;
};

// Fills a fresh analyser with the points (ring order) and analyses it.
template <typename Analyser>
Analysed analyse_points(const std::string& residue, const std::vector<Point_3D>& points,
                        const std::vector<std::string>& other_ring_names = {}) {
    Probe<Analyser> ring;
    EXPECT_TRUE(fill(ring, residue, points));
    EXPECT_TRUE(ring.analyse());
    return {ring.get_conformation(), name_of(ring.get_conformation(), other_ring_names),
            ring.plane_found, ring.plane_index};
}

// A six-membered ring whose positions 0, 1, 3 and 4 lie in z = 0; the planes
// through 0, 1 and 3 and through 0, 1 and 4 have the normal (0, 0, -8), a
// power of two, so positions 2 and 5 lie exactly -z2 and -z5 from both.
inline std::vector<Point_3D> seat(double z2, double z5) {
    return {{2, 0, 0}, {1, 2, 0}, {-1, 2, z2}, {-2, 0, 0}, {-1, -2, 0}, {1, -2, z5}};
}

}  // namespace ring_probe

#endif
