#ifndef RINGCONF_MODEL_ANALYSIS_SETTINGS_H
#define RINGCONF_MODEL_ANALYSIS_SETTINGS_H

#include <array>
#include <cstddef>

#include "model/ring_convention.h"
#include "model/ring_type.h"

// What a run analyses: the ring type (or, with detection, every ring size),
// one ligand per file or every residue, listed or found rings. Shared
// read-only by every file of the run and by the report.
struct Analysis_settings {
    Ring_type ring_type = Ring_type::cyclohexane;
    // Detection without a ring type: every five- and six-membered ring,
    // each labelled by the rules of its size (see rules_for).
    bool every_size = false;
    // One result per ring of every listed residue of a whole entry, instead
    // of the one ligand the first record names.
    bool every_residue = false;
    // Rings of residues the name list does not name are found from their
    // atoms (implies every_residue).
    bool detect = false;
    // Whether carbohydrate and nucleotide rings get their field's numbering
    // (--order=auto, the default) or every ring is numbered as listed or
    // found (--order=positional).
    Order_rule order = Order_rule::automatic;
};

// The ring types whose rules a run's rings are labelled by, in the order
// the summary gives them: the ring type, or with every size the five-rings'
// and the six-rings'.
struct Reported_ring_types {
    std::array<Ring_type, 2> items;
    std::size_t count;

    const Ring_type* begin() const { return items.data(); }
    const Ring_type* end() const { return items.data() + count; }
};

inline Reported_ring_types reported_ring_types(const Analysis_settings& settings) {
    if (settings.every_size) return {{Ring_type::cyclopentane, Ring_type::cyclohexane}, 2};
    return {{settings.ring_type, settings.ring_type}, 1};
}

// The ring type whose rules label a ring of `size` atoms: five-rings by the
// cyclopentane rules and six-rings by the cyclohexane rules when every size
// is analysed, else the run's ring type.
inline Ring_type rules_for(const Analysis_settings& settings, std::size_t size) {
    if (!settings.every_size) return settings.ring_type;
    return size == 5 ? Ring_type::cyclopentane : Ring_type::cyclohexane;
}

#endif
