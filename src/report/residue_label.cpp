/*
 * Builds the texts that identify a residue and say why a ring failed or is not closed. Label parts
 * are trimmed as views and appended straight to the caller's string; residue_label wraps this for
 * callers that want a new one.
 */
#include "report/residue_label.h"

#include <charconv>
#include <cstdio>

#include "report/texts.h"

// Cuts spaces only, not tabs: "  A " stops at b = 2, e = 3 and gives "A", and a text of spaces
// alone gives an empty view. The result points into the caller's characters, so it must not
// outlive them.
std::string_view trim_blanks(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return text.substr(b, e - b);
}

std::string trim_blanks(const std::string& text) {
    return std::string(trim_blanks(std::string_view(text)));
}

namespace {

void append_number(std::string& out, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign. to_chars writes no terminating
    // zero, so the append needs end.ptr.
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
}

}  // namespace

void append_residue_label(std::string& out, const Residue_id& residue, bool has_models) {
    out.append(trim_blanks(std::string_view(residue.chain)));
    out.push_back('/');
    out.append(trim_blanks(std::string_view(residue.residue_name)));
    out.push_back(' ');
    append_number(out, residue.residue_number);
    out.append(trim_blanks(residue.insertion_code.view()));
    const std::string_view alt = trim_blanks(residue.alt_location.view());
    if (!alt.empty()) {
        out.append(" altloc ");
        out.append(alt);
    }
    if (has_models) {
        out.append(" model ");
        append_number(out, residue.model);
    }
}

std::string residue_label(const Residue_id& residue, bool has_models) {
    std::string label;
    append_residue_label(label, residue, has_models);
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
            return texts::missing_ring_atoms + ring.atom_names;
        case Ring_status::too_many_rings:
            return texts::too_many_rings;
        case Ring_status::ok:
            break;
    }
    // A ring that did not fail has no reason, so the text is empty.
    return std::string();
}
