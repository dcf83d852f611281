#include "analysers/ring_check.h"

void check_listed_ring(Ring_result& ring, const std::array<Detection_atom, max_ring_size>& atoms) {
    const std::optional<Unbonded_pair> pair = first_unbonded_pair(atoms.data(), ring.size);
    if (!pair) return;
    ring.unbonded = true;
    ring.unbonded_atoms = {pair->distance, static_cast<std::uint8_t>(pair->first),
                           static_cast<std::uint8_t>(pair->second)};
}
