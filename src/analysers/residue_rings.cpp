#include "analysers/residue_rings.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "analysers/ring_check.h"
#include "model/text.h"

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

// Water is never searched for rings.
bool is_water(std::string_view residue) {
    return residue == "HOH" || residue == "WAT" || residue == "DOD";
}

}  // namespace

Residue_rings::Residue_rings(const Name_table& names_, std::size_t ring_size, bool detect_)
    : names(names_), size(ring_size), detect(detect_) {}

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
        if (listed != nullptr || (detect && !is_water(name))) {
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
    if (entry.names == nullptr) {
        // An atom without a position bonds to nothing.
        if (!atom.coordinates_read) return;
        searched.push_back({atom.coordinates, static_cast<std::uint32_t>(residue),
                            alt_letter(atom.alt_location), atom.name_in_pdb_columns,
                            std::string(atom.atom_name), std::string(atom.element)});
        return;
    }
    const std::string_view name = strip_view(atom.atom_name);
    const int position = entry.names->position_of(name);
    if (position < 0 || static_cast<std::size_t>(position) >= size) return;
    // A record whose coordinates could not all be read never fills a ring
    // position.
    if (!atom.coordinates_read) return;
    candidates.push_back({atom.coordinates, static_cast<std::uint32_t>(residue),
                          static_cast<std::uint8_t>(position), alt_letter(atom.alt_location),
                          atom.name_in_pdb_columns, std::string(atom.atom_name),
                          std::string(atom.element)});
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
        std::array<Listed_atom, max_ring_size> listed;
        for (const Candidate* atom : atoms) {
            if (atom->alt_location != ' ' && atom->alt_location != conformer) continue;
            if (filled[atom->position]) {
                ring.status = Ring_status::atom_twice;
                ring.atom_name.assign(strip_view(atom->name));
                break;
            }
            filled[atom->position] = true;
            ring.points[atom->position] = atom->point;
            ring.atom_names[atom->position].assign(strip_view(atom->name));
            listed[atom->position] = {atom->name, atom->name_in_pdb_columns, atom->element,
                                      atom->point};
        }
        if (ring.status == Ring_status::ok) {
            for (std::size_t p = 0; p < size; ++p) {
                if (!filled[p]) ring.status = Ring_status::missing_atoms;
            }
        }
        if (ring.status == Ring_status::ok) check_listed_ring(ring, listed);
        rings.push_back(std::move(ring));
    }
}

void Residue_rings::search(std::uint32_t residue, const std::vector<const Searched_atom*>& atoms,
                           Ring_finder& finder, std::vector<Ring_result>& rings) {
    detection_atoms.clear();
    for (const Searched_atom* atom : atoms) {
        detection_atoms.push_back({atom->name, atom->name_in_pdb_columns, atom->element,
                                   atom->alt_location, atom->point});
    }
    found.clear();
    finder.find(detection_atoms.data(), detection_atoms.size(), size, found);
    for (const Detected_ring& detected : found) {
        Ring_result ring;
        ring.residue = residues[residue].id;
        ring.residue.alt_location.assign(1, detected.altloc);
        ring.size = detected.size;
        for (std::size_t p = 0; p < detected.size; ++p) {
            const Searched_atom& atom = *atoms[detected.atoms[p]];
            ring.points[p] = atom.point;
            ring.atom_names[p].assign(strip_view(atom.name));
        }
        rings.push_back(std::move(ring));
    }
}

namespace {

// Pointers to the items of each residue, in file order: items of residue r
// are ordered[starts[r]] up to ordered[starts[r + 1]].
template <typename Item>
void group_by_residue(const std::vector<Item>& items, std::size_t residue_count,
                      std::vector<std::size_t>& starts, std::vector<const Item*>& ordered) {
    starts.assign(residue_count + 1, 0);
    for (const Item& item : items) ++starts[item.residue + 1];
    for (std::size_t r = 1; r < starts.size(); ++r) starts[r] += starts[r - 1];
    ordered.resize(items.size());
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (const Item& item : items) ordered[next[item.residue]++] = &item;
}

}  // namespace

void Residue_rings::finish(std::vector<Ring_result>& rings, Ring_finder& finder) {
    std::vector<std::size_t> listed_starts, searched_starts;
    std::vector<const Candidate*> listed;
    std::vector<const Searched_atom*> searched_atoms;
    group_by_residue(candidates, residues.size(), listed_starts, listed);
    group_by_residue(searched, residues.size(), searched_starts, searched_atoms);

    std::vector<const Candidate*> atoms;
    std::vector<const Searched_atom*> residue_atoms;
    for (std::uint32_t r = 0; r < residues.size(); ++r) {
        if (residues[r].names == nullptr) {
            residue_atoms.assign(
                searched_atoms.begin() + static_cast<std::ptrdiff_t>(searched_starts[r]),
                searched_atoms.begin() + static_cast<std::ptrdiff_t>(searched_starts[r + 1]));
            search(r, residue_atoms, finder, rings);
            continue;
        }
        atoms.assign(listed.begin() + static_cast<std::ptrdiff_t>(listed_starts[r]),
                     listed.begin() + static_cast<std::ptrdiff_t>(listed_starts[r + 1]));
        assemble(r, atoms, rings);
    }
}
