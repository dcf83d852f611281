#include "analysers/ring_check.h"

#include "analysers/ring_detection.h"

void check_listed_ring(Ring_result& ring, const std::array<Listed_atom, max_ring_size>& atoms) {
    std::array<Detection_atom, max_ring_size> ring_atoms;
    for (std::size_t p = 0; p < ring.size; ++p) {
        ring_atoms[p] = {atoms[p].name, atoms[p].name_in_pdb_columns, atoms[p].element, ' ',
                         atoms[p].position};
    }
    const std::optional<Unbonded_pair> pair = first_unbonded_pair(ring_atoms.data(), ring.size);
    if (!pair) return;
    ring.unbonded = true;
    ring.unbonded_atoms = {pair->distance, static_cast<std::uint8_t>(pair->first),
                           static_cast<std::uint8_t>(pair->second)};
}
