#include "analysers/residue_rings.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "readers/text.h"

namespace {

void append_int(std::string& key, std::int32_t value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

// The alternate-location letter of a record; blank for none (PDB blank,
// mmCIF null).
char alt_letter(std::string_view alt) {
    const std::string_view letter = strip_view(alt);
    return letter.empty() ? ' ' : letter.front();
}

}  // namespace

Residue_rings::Residue_rings(const Name_table& names_, std::size_t ring_size)
    : names(names_), size(ring_size) {}

std::int64_t Residue_rings::residue_of(const Atom& atom) {
    key.clear();
    append_int(key, atom.model);
    append_int(key, atom.residue_number);
    key.append(atom.chain);
    key.push_back('\0');
    key.append(atom.insertion_code);
    key.push_back('\0');
    key.append(atom.residue_name);
    if (have_last && key == last_key) return last_residue;

    std::int64_t residue = -1;
    const auto known = index.find(key);
    if (known != index.end()) {
        residue = known->second;
    } else {
        const std::string_view name = strip_view(atom.residue_name);
        const Ring_names* listed = names.find(name);
        if (listed != nullptr) {
            residue = static_cast<std::int64_t>(residues.size());
            Residue entry;
            entry.id.residue_name.assign(name);
            entry.id.chain.assign(atom.chain);
            entry.id.insertion_code.assign(atom.insertion_code);
            entry.id.residue_number = atom.residue_number;
            entry.id.model = atom.model;
            entry.names = listed;
            residues.push_back(std::move(entry));
            index.emplace(key, static_cast<std::uint32_t>(residue));
        }
    }
    last_key = key;
    last_residue = residue;
    have_last = true;
    return residue;
}

void Residue_rings::add(const Atom& atom) {
    const std::int64_t residue = residue_of(atom);
    if (residue < 0) return;
    const Residue& entry = residues[static_cast<std::size_t>(residue)];
    const std::string_view name = strip_view(atom.atom_name);
    const int position = entry.names->position_of(name);
    if (position < 0 || static_cast<std::size_t>(position) >= size) return;
    // A record whose coordinates could not all be read never fills a ring
    // position.
    if (!atom.coordinates_read) return;
    candidates.push_back({atom.coordinates, static_cast<std::uint32_t>(residue),
                          static_cast<std::uint8_t>(position), alt_letter(atom.alt_location),
                          std::string(name)});
}

void Residue_rings::assemble(std::uint32_t residue, const std::vector<const Candidate*>& atoms,
                             std::vector<Ring_result>& rings) const {
    // The conformers: every letter among the ring atoms, or only the blank.
    std::array<bool, 256> letters{};
    for (const Candidate* atom : atoms) {
        if (atom->alt_location != ' ') letters[static_cast<unsigned char>(atom->alt_location)] = true;
    }
    std::vector<char> conformers;
    for (std::size_t c = 0; c < letters.size(); ++c) {
        if (letters[c]) conformers.push_back(static_cast<char>(c));
    }
    if (conformers.empty()) conformers.push_back(' ');

    for (const char conformer : conformers) {
        Ring_result ring;
        ring.residue = residues[residue].id;
        ring.residue.alt_location.assign(1, conformer);
        ring.size = size;
        std::array<bool, max_ring_size> filled{};
        for (const Candidate* atom : atoms) {
            if (atom->alt_location != ' ' && atom->alt_location != conformer) continue;
            if (filled[atom->position]) {
                ring.status = Ring_status::atom_twice;
                ring.atom_name = atom->name;
                break;
            }
            filled[atom->position] = true;
            ring.points[atom->position] = atom->point;
        }
        if (ring.status == Ring_status::ok) {
            for (std::size_t p = 0; p < size; ++p) {
                if (!filled[p]) ring.status = Ring_status::missing_atoms;
            }
        }
        rings.push_back(std::move(ring));
    }
}

void Residue_rings::finish(std::vector<Ring_result>& rings) {
    // The candidates of each residue, in file order.
    std::vector<std::size_t> starts(residues.size() + 1, 0);
    for (const Candidate& c : candidates) ++starts[c.residue + 1];
    for (std::size_t r = 1; r < starts.size(); ++r) starts[r] += starts[r - 1];
    std::vector<const Candidate*> ordered(candidates.size());
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (const Candidate& c : candidates) ordered[next[c.residue]++] = &c;

    std::vector<const Candidate*> atoms;
    for (std::uint32_t r = 0; r < residues.size(); ++r) {
        atoms.assign(ordered.begin() + static_cast<std::ptrdiff_t>(starts[r]),
                     ordered.begin() + static_cast<std::ptrdiff_t>(starts[r + 1]));
        assemble(r, atoms, rings);
    }
}
