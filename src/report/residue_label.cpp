#include "report/residue_label.h"

#include <cstdio>

#include "report/texts.h"

std::string trim_blanks(const std::string& text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return text.substr(b, e - b);
}

std::string residue_label(const Residue_id& residue, bool has_models) {
    std::string label = trim_blanks(residue.chain);
    label += '/';
    label += trim_blanks(residue.residue_name);
    label += ' ';
    label += std::to_string(residue.residue_number);
    label += trim_blanks(std::string(residue.insertion_code.view()));
    const std::string alt = trim_blanks(std::string(residue.alt_location.view()));
    if (!alt.empty()) label += " altloc " + alt;
    if (has_models) label += " model " + std::to_string(residue.model);
    return label;
}

std::string unbonded_text(const Ring_result& ring) {
    const Unbonded_atoms& pair = ring.unbonded_atoms;
    char distance[32];
    std::snprintf(distance, sizeof distance, "%.2f", pair.distance);
    return "not a ring: " + std::string(ring_atom_name(ring, pair.first)) + "-" +
           std::string(ring_atom_name(ring, pair.second)) +
           " not bonded (" + distance + " \u00c5 apart)";
}

std::string ring_failure_text(const Ring_result& ring) {
    switch (ring.status) {
        case Ring_status::atom_twice:
            return ring.atom_names + texts::atom_twice;
        case Ring_status::missing_atoms:
            return texts::missing_atoms;
        case Ring_status::ok:
            break;
    }
    return std::string();
}
