#include "model/ring.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <iostream>
#include <limits>
#include <string_view>

#include "geometry/plane_3D.h"
#include "pdb/atom.h"
#include "pdb/helper_functions.h"

namespace {

constexpr int max_ring_size = 6;

// Puts a copy of the atom into the slot unless its position is taken.
bool filler(Atom* atom, bool& found, Atom*& slot) {
    if (found) {
        std::cerr << strip(atom->get_atom_name()) << " atom found twice!\n";
        return false;
    }
    found = true;
    slot = new Atom(*atom);
    return true;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
    for (const std::string& accepted : names) {
        if (accepted == name) return true;
    }
    return false;
}

// A record's name field is four columns wide. Where its only whitespace is
// blanks, it holds an accepted name exactly when it is one of the name's
// blank-padded placements in the four columns (names read from the name
// list hold no whitespace at all). The placements are kept as the field's
// four bytes, in position order like the keys.
constexpr std::size_t field_width = 4;

struct Field_key {
    std::uint32_t field;
    int position;
};

std::uint32_t field_bits(const char* field) {
    std::uint32_t bits;
    std::memcpy(&bits, field, sizeof bits);
    return bits;
}

// A bit per hash of the placements: most records' fields hash to a bit that
// no placement set, and are passed over with one test.
struct Field_filter {
    std::uint64_t bits[4];

    static unsigned hash(std::uint32_t field) { return (field * 0x9E3779B1u) >> 24; }
    void clear() { bits[0] = bits[1] = bits[2] = bits[3] = 0; }
    void add(std::uint32_t field) {
        const unsigned h = hash(field);
        bits[h >> 6] |= std::uint64_t{1} << (h & 63);
    }
    bool may_hold(std::uint32_t field) const {
        const unsigned h = hash(field);
        return (bits[h >> 6] >> (h & 63)) & 1;
    }
};

void build_field_keys(const std::vector<std::vector<std::string>>& accepted, int positions,
                      std::vector<Field_key>& keys, Field_filter& filter) {
    keys.clear();
    filter.clear();
    for (int p = 0; p < positions; ++p) {
        for (const std::string& name : accepted[static_cast<std::size_t>(p)]) {
            // A trimmed field never starts or ends with whitespace: such a
            // name matches no field, and its placements must not either.
            if (name.size() > field_width ||
                (!name.empty() && (is_c_space(name.front()) || is_c_space(name.back())))) {
                continue;
            }
            for (std::size_t lead = 0; lead + name.size() <= field_width; ++lead) {
                char field[field_width] = {' ', ' ', ' ', ' '};
                name.copy(field + lead, name.size());
                keys.push_back({field_bits(field), p});
                filter.add(keys.back().field);
            }
        }
    }
}

// True when one of the four bytes is below the blank: only then can the
// field hold whitespace other than blanks.
bool has_control_byte(std::uint32_t field) {
    return ((field - 0x20202020u) & ~field & 0x80808080u) != 0;
}

}  // namespace

Ring::Ring(std::string path) : Molecule(std::move(path)), plane_found(false), plane_index(0) {
    register_conformation("FLAT", 2);
}

bool Ring::is_valid_atom_name(int position, const std::string& name) const {
    if (ligand_name.empty()) return false;
    const auto entry = atom_names.find(ligand_name);
    if (entry == atom_names.end() || position < 0 ||
        static_cast<std::size_t>(position) >= entry->second.size()) {
        return false;
    }
    return contains(entry->second[static_cast<std::size_t>(position)], name);
}

bool Ring::choose_plane(Atom* const* atoms, int size, int first, int second, int test,
                        double tolerance) {
    double best = std::numeric_limits<double>::max();
    bool result = false;
    for (int i = 0; i < size; ++i) {
        const Plane_3D plane(*atoms[i], *atoms[(i + first) % size], *atoms[(i + second) % size]);
        const Atom& test_atom = *atoms[(i + test) % size];
        const double distance = std::fabs(plane.distance_from(test_atom));
        if (distance < best) {
            plane_index = i;
            best = distance;
            if (plane.is_on_plane(test_atom, tolerance)) result = true;
        }
    }
    return result;
}

bool Ring::assign_ring_atoms(const std::vector<Atom*>& atoms, Atom** slots, int size) {
    bool found[max_ring_size] = {false, false, false, false, false, false};
    // The ligand's accepted names, looked up once the first record has named it.
    const std::vector<std::vector<std::string>>* accepted = nullptr;
    int positions = 0;
    std::vector<Field_key> field_keys;
    Field_filter filter;
    filter.clear();

    for (Atom* atom : atoms) {
        if (accepted == nullptr) {
            // The first record names the ligand, with its residue columns as
            // they stand (blanks included).
            if (ligand_name.empty()) ligand_name = atom->get_residue_name();
            const auto entry = atom_names.find(ligand_name);
            if (entry == atom_names.end()) {
                std::cerr << "Ligand not recognized!" << std::endl;
                return false;
            }
            accepted = &entry->second;
            positions = std::min(size, static_cast<int>(accepted->size()));
            build_field_keys(*accepted, positions, field_keys, filter);
        }

        // Every record of the file passes here: the name is looked at first,
        // in its four columns as they stand where that settles it.
        const std::string& field = atom->atom_name;
        int position = -1;
        bool blanks_only = field.size() == field_width;
        std::uint32_t bits = 0;
        if (blanks_only) {
            bits = field_bits(field.data());
            blanks_only = !has_control_byte(bits);
        }
        if (blanks_only) {
            if (!filter.may_hold(bits)) continue;
            for (const Field_key& key : field_keys) {
                if (key.field == bits) {
                    position = key.position;
                    break;
                }
            }
        } else {
            // Other whitespace, or a field of another width: trim and compare.
            const std::string_view name = strip_view(field);
            for (int p = 0; p < positions; ++p) {
                if (contains((*accepted)[static_cast<std::size_t>(p)], name)) {
                    position = p;
                    break;
                }
            }
        }
        if (position < 0) continue;
        // A record whose coordinates could not all be read never fills a
        // ring position: the ring would be classified from half-read data.
        if (!atom->has_coordinates()) continue;
        if (!filler(atom, found[position], slots[position])) return false;
    }

    for (int p = 0; p < size; ++p) {
        if (!found[p]) {
            filled = false;
            std::cerr << "Not all atoms were found!" << std::endl;
            return false;
        }
    }
    filled = true;
    return true;
}
