#include "model/five_atom_ring.h"

Five_atom_ring::Five_atom_ring(std::string path)
    : Ring(std::move(path)), ring_atoms{nullptr, nullptr, nullptr, nullptr, nullptr} {}

Five_atom_ring::~Five_atom_ring() = default;

bool Five_atom_ring::find_plane(double tolerance) {
    return choose_plane(ring_atoms, size, 1, 2, 3, tolerance);
}
