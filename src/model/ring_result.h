#ifndef RINGCONF_MODEL_RING_RESULT_H
#define RINGCONF_MODEL_RING_RESULT_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/point_3D.h"
#include "model/conformation.h"
#include "model/puckering.h"
#include "model/ring_convention.h"
#include "model/residue_id.h"

// The largest ring any ring type has.
constexpr std::size_t max_ring_size = 6;

// Whether a ring could be assembled from the residue's atoms.
enum class Ring_status : std::uint8_t {
    ok,
    // A ring position filled twice in one conformer (`atom_names` says by
    // which name).
    atom_twice,
    // A ring position no atom of the conformer fills.
    missing_atoms,
    // Detection: the residue's ring search passed its bounds (see
    // Ring_finder); none of its rings is given.
    too_many_rings,
};

// Two consecutive ring atoms of a listed ring that are too far apart to be
// bonded: the listed atoms do not form a ring.
struct Unbonded_atoms {
    double distance = 0.0;
    // Ring positions from 0; `second` is first + 1, or 0 for the pair that
    // closes the ring.
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};

// One analysed ring: its points in name-list order, where it comes from,
// the conformation the rules gave it and its Cremer-Pople description. A
// whole entry gives tens of thousands, all kept until its report is
// written: the fields are laid out without padding (about 420 bytes).
struct Ring_result {
    std::array<Point_3D, max_ring_size> points;
    Residue_id residue;
    // As written: ring oxygen first for the field numberings (see
    // convention.numbering), else in position order.
    Puckering puckering{};
    // The nearest canonical conformation's positional code ("4C1", "E2",
    // "planar"), a view of a constant text; empty when the ring's points
    // are degenerate. For the field numberings it is read in the
    // carbon-first order; convention.code is the code as written.
    std::string_view descriptor;
    Ring_convention convention;
    // The ring atoms' names (trimmed), in position order, separated by one
    // blank (names hold no whitespace); see ring_atom_name. For atom_twice:
    // the atom name found twice; for missing_atoms: the names the unfilled
    // positions accept (see append_position_names).
    std::string atom_names;
    // Set (unbonded) when the ring's atoms came from the name list and two
    // consecutive ones are not bonded.
    Unbonded_atoms unbonded_atoms;
    bool unbonded = false;
    Ring_status status = Ring_status::ok;
    Conformation conformation = Conformation::unanalysed;
    // The coarse class of the descriptor (UNDEFINIED when it is empty).
    Conformation descriptor_class = Conformation::unanalysed;
    std::uint8_t size = 0;
};

// The name of the ring atom at a position (from 0).
inline std::string_view ring_atom_name(const Ring_result& ring, std::size_t position) {
    std::string_view names(ring.atom_names);
    for (std::size_t p = 0; p < position; ++p) {
        const std::size_t blank = names.find(' ');
        if (blank == std::string_view::npos) return std::string_view();
        names.remove_prefix(blank + 1);
    }
    return names.substr(0, names.find(' '));
}

// The names of the ring atoms at positions 0..count-1, as ring_atom_name
// gives them, in one pass over the names.
inline void ring_atom_names(const Ring_result& ring, std::string_view* names, std::size_t count) {
    const std::string_view all(ring.atom_names);
    std::size_t begin = 0;
    bool ended = false;
    for (std::size_t p = 0; p < count; ++p) {
        if (ended) {
            names[p] = std::string_view();
            continue;
        }
        std::size_t end = begin;
        while (end < all.size() && all[end] != ' ') ++end;
        names[p] = all.substr(begin, end - begin);
        ended = end == all.size();
        begin = end + 1;
    }
}

// A ring atom name as the ring's names hold it: one blank-free word. An
// atom without a name (a found ring may hold one) is written "?", and
// whitespace inside a name "_".
inline std::size_t ring_name_length(std::string_view name) {
    return name.empty() ? 1 : name.size();
}
inline char* write_ring_name(char* out, std::string_view name) {
    if (name.empty()) {
        *out++ = '?';
        return out;
    }
    for (const char c : name) {
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        *out++ = space ? '_' : c;
    }
    return out;
}

// Appends a (trimmed) name to the ring's names, in position order, as
// write_ring_name writes it.
inline void add_ring_atom_name(Ring_result& ring, std::string_view name) {
    const std::size_t at = ring.atom_names.size();
    const std::size_t blank = at == 0 ? 0 : 1;
    ring.atom_names.resize(at + blank + ring_name_length(name));
    char* out = &ring.atom_names[at];
    if (blank != 0) *out++ = ' ';
    write_ring_name(out, name);
}

// The ring's names at once: those of names[0..count) (trimmed), as
// add_ring_atom_name would add them one by one to no names.
inline void set_ring_atom_names(Ring_result& ring, const std::string_view* names,
                                std::size_t count) {
    std::size_t length = count == 0 ? 0 : count - 1;
    for (std::size_t k = 0; k < count; ++k) length += ring_name_length(names[k]);
    ring.atom_names.resize(length);
    char* out = &ring.atom_names[0];
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) *out++ = ' ';
        out = write_ring_name(out, names[k]);
    }
}

#endif
