#include "analysers/residue_rings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "analysers/ring_check.h"
#include "model/elements.h"
#include "model/text.h"

namespace {

// The alternate-location letter of a record; blank for none (PDB blank,
// mmCIF null).
char alt_letter(std::string_view alt) {
    if (alt.size() == 1) return is_c_space(alt.front()) ? ' ' : alt.front();
    const std::string_view letter = strip_view(alt);
    return letter.empty() ? ' ' : letter.front();
}

// Water is never searched for rings.
bool is_water(std::string_view residue) {
    return residue == "HOH" || residue == "WAT" || residue == "DOD";
}

}  // namespace

Residue_rings::Residue_rings(const Name_table& names_, unsigned search_sizes, bool detect_)
    : names(names_), sizes(search_sizes), detect(detect_) {}

Residue_rings::Residue* Residue_rings::residue_of(const Atom& atom) {
    // Records of one residue nearly always follow one another: the fields
    // of the last record's residue are compared first, as they stand (for
    // PDB, the residue columns at once).
    constexpr std::size_t columns = std::tuple_size<decltype(last.columns)>::value;
    const bool has_columns = atom.residue_columns.size() == columns;
    if (have_last && atom.model == last.model) {
        if (has_columns && last.has_columns &&
            std::memcmp(atom.residue_columns.data(), last.columns.data(), columns) == 0) {
            return last_residue;
        }
        if (atom.residue_number == last.residue_number && atom.residue_name == last.residue_name &&
            atom.chain == last.chain && atom.insertion_code == last.insertion_code) {
            return last_residue;
        }
    }
    Residue* const residue = look_up(atom);
    last.has_columns = has_columns;
    if (has_columns) std::memcpy(last.columns.data(), atom.residue_columns.data(), columns);
    last.residue_number = atom.residue_number;
    last.model = atom.model;
    last.residue_name.assign(atom.residue_name);
    last.chain.assign(atom.chain);
    last.insertion_code.assign(atom.insertion_code);
    last_residue = residue;
    have_last = true;
    return residue;
}

Residue_rings::Residue* Residue_rings::look_up(const Atom& atom) {
    // The key: model and residue number, then chain, insertion code and
    // residue name, each text ended by a zero byte but the last.
    const std::size_t numbers = sizeof atom.model + sizeof atom.residue_number;
    key.resize(numbers + atom.chain.size() + 1 + atom.insertion_code.size() + 1 +
               atom.residue_name.size());
    char* at = key.data();
    std::memcpy(at, &atom.model, sizeof atom.model);
    std::memcpy(at + sizeof atom.model, &atom.residue_number, sizeof atom.residue_number);
    at += numbers;
    for (const std::string_view text : {atom.chain, atom.insertion_code}) {
        if (!text.empty()) std::memcpy(at, text.data(), text.size());
        at[text.size()] = '\0';
        at += text.size() + 1;
    }
    if (!atom.residue_name.empty()) {
        std::memcpy(at, atom.residue_name.data(), atom.residue_name.size());
    }

    // A slot holds the key's hash (its high half) and the residue + 1 (its
    // low half); 0 is a free slot.
    const std::uint64_t hash = std::hash<std::string_view>{}(key) >> 32;
    std::size_t slot = 0;
    if (!slots.empty()) {
        const std::size_t mask = slots.size() - 1;
        for (slot = hash & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
            if (slots[slot] >> 32 != hash) continue;
            const std::uint32_t known = static_cast<std::uint32_t>(slots[slot]) - 1;
            if (key_of(residues[known]) == key) return &residues[known];
        }
    }
    const std::string_view name = strip_view(atom.residue_name);
    // Residues of one name come in runs: the last name's entry is kept.
    if (!have_looked_up || name != looked_up_name) {
        looked_up_name.assign(name);
        looked_up = names.find(name);
        have_looked_up = true;
    }
    const Ring_names* listed = looked_up;
    if (listed == nullptr && !(detect && !is_water(name))) return nullptr;

    const std::uint64_t residue = residues.size();
    Residue& entry = residues.emplace_back();
    entry.id.residue_name.assign(name);
    entry.id.chain.assign(atom.chain);
    entry.id.insertion_code.assign(atom.insertion_code);
    entry.id.residue_number = atom.residue_number;
    entry.id.model = atom.model;
    entry.names = listed;
    entry.key_at = static_cast<std::uint32_t>(keys.size());
    entry.key_length = static_cast<std::uint32_t>(key.size());
    keys.append(key);
    const std::uint64_t filled = hash << 32 | (residue + 1);
    if (2 * residues.size() > slots.size()) {
        grow_index();
        const std::size_t mask = slots.size() - 1;
        for (slot = hash & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
        }
    }
    slots[slot] = filled;
    return &entry;
}

void Residue_rings::grow_index() {
    // Twice the slots, at least a few dozen; every residue placed again by
    // the hash its slot holds.
    std::vector<std::uint64_t> old(std::max<std::size_t>(64, 2 * slots.size()), 0);
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const std::uint64_t filled : old) {
        if (filled == 0) continue;
        std::size_t slot = (filled >> 32) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = filled;
    }
}

void Residue_rings::keep(Residue& residue, const Atom& atom, std::uint8_t position) {
    // Names and element fields are a few bytes; longer ones (which no
    // structure file holds) are cut to what a length byte counts.
    constexpr std::size_t longest = std::numeric_limits<std::uint8_t>::max();
    const std::string_view name = atom.atom_name.substr(0, longest);
    const std::string_view element = atom.element.substr(0, longest);
    if (residue.atoms.empty()) {
        // A listed residue keeps about one atom per ring position, a
        // searched one all its atoms (a few dozen at most, mostly).
        residue.atoms.reserve(residue.names != nullptr ? residue.names->size() : 24);
    }
    Kept_atom& kept = residue.atoms.emplace_back();
    kept.point = atom.coordinates;
    kept.in_shared_text = false;
    kept.name_length = static_cast<std::uint8_t>(name.size());
    kept.element_length = static_cast<std::uint8_t>(element.size());
    kept.position = position;
    kept.alt_location = alt_letter(atom.alt_location);
    kept.name_in_pdb_columns = atom.name_in_pdb_columns;
    char* const inline_text = kept.inline_text.data();
    if (name.size() == 4 && element.size() == 2) {
        // PDB's fields.
        std::memcpy(inline_text, name.data(), 4);
        std::memcpy(inline_text + 4, element.data(), 2);
    } else if (name.size() + element.size() <= kept.inline_text.size()) {
        name.copy(inline_text, name.size());
        element.copy(inline_text + name.size(), element.size());
    } else {
        const std::uint64_t at = text.size();
        text.append(name);
        text.append(element);
        kept.in_shared_text = true;
        std::memcpy(inline_text, &at, sizeof at);
    }
}

std::string_view Residue_rings::name_of(const Kept_atom& atom) const {
    if (!atom.in_shared_text) return std::string_view(atom.inline_text.data(), atom.name_length);
    std::uint64_t at;
    std::memcpy(&at, atom.inline_text.data(), sizeof at);
    return std::string_view(text).substr(at, atom.name_length);
}

std::string_view Residue_rings::element_of(const Kept_atom& atom) const {
    if (!atom.in_shared_text) {
        return std::string_view(atom.inline_text.data() + atom.name_length, atom.element_length);
    }
    std::uint64_t at;
    std::memcpy(&at, atom.inline_text.data(), sizeof at);
    return std::string_view(text).substr(at + atom.name_length, atom.element_length);
}

void Residue_rings::add(const Atom& atom) {
    Residue* const found = residue_of(atom);
    if (found == nullptr) return;
    Residue& residue = *found;
    // A record whose coordinates could not all be read never fills a ring
    // position, and bonds to nothing.
    if (residue.names == nullptr) {
        if (atom.coordinates_read) keep(residue, atom, 0);
        return;
    }
    const int position = residue.names->position_of(strip_view(atom.atom_name));
    if (position < 0 || static_cast<std::size_t>(position) >= residue.names->size()) return;
    if (!atom.coordinates_read) return;
    keep(residue, atom, static_cast<std::uint8_t>(position));
}

void Residue_rings::assemble(const Residue& residue, std::deque<Ring_result>& rings) {
    // The conformers: every letter among the ring atoms, in byte order, or
    // only the blank.
    conformers.clear();
    for (const Kept_atom& atom : residue.atoms) {
        if (atom.alt_location != ' ' &&
            std::find(conformers.begin(), conformers.end(), atom.alt_location) == conformers.end()) {
            conformers.push_back(atom.alt_location);
        }
    }
    std::sort(conformers.begin(), conformers.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
    if (conformers.empty()) conformers.push_back(' ');
    const std::size_t conformer_count = conformers.size();
    const std::size_t size = residue.names->size();
    for (std::size_t k = 0; k < conformer_count; ++k) {
        const char conformer = conformers[k];
        Ring_result& ring = rings.emplace_back();
        ring.residue = residue.id;
        ring.residue.alt_location.assign(1, conformer);
        ring.size = static_cast<std::uint8_t>(size);
        std::array<const Kept_atom*, max_ring_size> filled{};
        for (const Kept_atom& atom : residue.atoms) {
            if (atom.alt_location != ' ' && atom.alt_location != conformer) continue;
            if (filled[atom.position] != nullptr) {
                ring.status = Ring_status::atom_twice;
                ring.atom_names.assign(strip_view(name_of(atom)));
                break;
            }
            filled[atom.position] = &atom;
        }
        if (ring.status == Ring_status::ok) {
            // The names the unfilled positions accept, for the message.
            for (std::size_t p = 0; p < size; ++p) {
                if (filled[p] != nullptr) continue;
                ring.status = Ring_status::missing_atoms;
                if (!ring.atom_names.empty()) ring.atom_names.push_back(' ');
                append_position_names(ring.atom_names, *residue.names, p);
            }
        }
        if (ring.status == Ring_status::ok) {
            std::array<Detection_atom, max_ring_size> listed{};
            for (std::size_t p = 0; p < size; ++p) {
                const Kept_atom& atom = *filled[p];
                ring.points[p] = atom.point;
                add_ring_atom_name(ring, strip_view(name_of(atom)));
                listed[p] = {name_of(atom), atom.name_in_pdb_columns, element_of(atom), ' ',
                             atom.point};
            }
            check_listed_ring(ring, listed);
        }
    }
}

void Residue_rings::search(const Residue& residue, Ring_finder& finder,
                           std::deque<Ring_result>& rings) {
    detection_atoms.clear();
    const bool one_atom = residue.atoms.size() == 1;
    for (const Kept_atom& atom : residue.atoms) {
        const std::string_view name = name_of(atom);
        const bool alone = one_atom || strip_view(name) == residue.id.residue_name;
        const Detection_atom& kept = detection_atoms.emplace_back(Detection_atom{
            name, atom.name_in_pdb_columns, element_of(atom), atom.alt_location, atom.point, alone});
        if (::element_of(kept.element, kept.name, kept.pdb_name_columns, alone) ==
            unknown_element) {
            if (unknown_elements++ == 0) {
                first_unknown.assign(residue.id.residue_name);
                first_unknown.push_back(' ');
                first_unknown.append(strip_view(name));
            }
        }
    }
    found.clear();
    finder.find_sizes(detection_atoms.data(), detection_atoms.size(), sizes, found);
    for (const Detected_ring& detected : found) {
        Ring_result& ring = rings.emplace_back();
        ring.residue = residue.id;
        ring.residue.alt_location.assign(1, detected.altloc);
        ring.size = detected.size;
        for (std::size_t p = 0; p < detected.size; ++p) {
            const Detection_atom& atom = detection_atoms[detected.atoms[p]];
            ring.points[p] = atom.position;
            add_ring_atom_name(ring, strip_view(atom.name));
        }
    }
}

void Residue_rings::finish(std::deque<Ring_result>& rings, Ring_finder& finder) {
    // Nothing more is looked up: the index goes before the rings are made,
    // and each residue as soon as its rings are.
    slots = {};
    keys = {};
    while (!residues.empty()) {
        const Residue& residue = residues.front();
        if (residue.names == nullptr) {
            search(residue, finder, rings);
        } else {
            assemble(residue, rings);
        }
        residues.pop_front();
    }
    text = {};
}
