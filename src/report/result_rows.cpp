/*
 * Turns the outcome of one input file into table rows and hands each to a callback. A file that
 * failed gives a single row with its status and a message; otherwise each ring gives one row, in
 * the order of the outcome. A ring that could not be assembled keeps its identity columns and a
 * message but leaves the measured ones empty. The helpers format numbers so that rounding leaves
 * no odd values, and reduce messages to what the file column does not already say.
 */
#include "report/result_rows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "report/diagnostic_text.h"
#include "report/file_messages.h"
#include "report/residue_label.h"
#include "report/texts.h"

namespace {

// A number with a fixed count of decimals; empty for NaN. Rounding that
// reaches the end of a half-open range [0, 360) is shown as its start.
std::string fixed(double value, int decimals, bool wraps_at_360 = false) {
    // NaN marks a value that does not exist for this ring, and its cell stays empty.
    if (std::isnan(value)) return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result(text);
    // The test is on the rounded text, since 359.996 is below 360 but prints as "360.00" with two
    // decimals; it becomes "0.00". Only the first three characters are compared, so the value must
    // already lie in the half-open range.
    if (wraps_at_360 && result.compare(0, 3, "360") == 0) {
        std::snprintf(text, sizeof text, "%.*f", decimals, 0.0);
        result = text;
    }
    // A small negative such as -0.001 prints as "-0.00" with two decimals; reading the text back
    // tells whether only zeros are left, and then the sign goes. "-0.01" keeps it.
    if (result.size() > 1 && result[0] == '-' && std::strtod(text, nullptr) == 0.0) {
        result.erase(0, 1);  // no "-0.00"
    }
    return result;
}

// The message of a file that gave no ring: the text report's message of
// why, without the path (the file column holds it).
std::string failure_message(const std::string& path, const File_outcome& outcome, bool detect) {
    // Damage is kept apart from the reason so that both can be reported, damage first. Within
    // each, a later diagnostic replaces an earlier one, and the status text stands when no
    // diagnostic supplies a reason.
    std::string damage;
    std::string reason = file_status_text(outcome, detect);
    for (const Diagnostic& d : outcome.diagnostics) {
        // A note about atoms detection left out is no reason.
        if (d.kind == Diagnostic_kind::unknown_elements) continue;
        if (d.kind == Diagnostic_kind::not_regular_file) {
            reason = texts::not_regular_file + 2;
        } else if (d.kind == Diagnostic_kind::list_line_too_long) {
            const std::string text = diagnostic_text(path, d);
            // Drops the leading d.text and the two characters after it. substr throws if the
            // message is shorter than that, so this cut and the path cut below depend on how
            // diagnostic_text begins its messages.
            reason = text.substr(d.text.size() + 2);
        } else if (names_the_file(d) && d.kind != Diagnostic_kind::cannot_open) {
            damage = diagnostic_text(path, d).substr(path.size() + 2);
        } else if (!is_record_message(d)) {
            reason = file_diagnostic_text(path, outcome, d);
        }
    }
    if (damage.empty()) return reason;
    return reason.empty() ? damage : damage + "; " + reason;
}

}  // namespace

std::string_view status_name(File_status status, bool damaged) {
    switch (status) {
        case File_status::ok:
            return "ok";
        case File_status::cannot_open:
            return "cannot_open";
        default:
            break;
    }
    // Damage outranks the statuses below, which may merely follow from it, but not ok or
    // cannot_open, which have already returned.
    if (damaged) return "damaged";
    switch (status) {
        case File_status::not_recognized:
            return "not_recognized";
        case File_status::atom_twice:
            return "atom_twice";
        case File_status::no_residue:
            return "no_residue";
        case File_status::no_ring:
            return "no_ring";
        default:
            return "missing_atoms";
    }
}

std::string_view status_name(Ring_status status) {
    switch (status) {
        case Ring_status::atom_twice:
            return "atom_twice";
        case Ring_status::missing_atoms:
            return "missing_atoms";
        case Ring_status::too_many_rings:
            return "too_many_rings";
        case Ring_status::ok:
            break;
    }
    return "ok";
}

// The callback runs before the row goes out of scope, so it must copy whatever it keeps. A file
// with status ok but no rings writes nothing.
void append_rows(const std::string& path, const File_outcome& outcome, bool detect,
                 const std::function<void(const Result_row&)>& write) {
    const auto at = [](Result_row& row, Column c) -> std::string& {
        return row[static_cast<std::size_t>(c)];
    };
    if (outcome.status != File_status::ok) {
        Result_row row;
        at(row, Column::file) = path;
        at(row, Column::status) = status_name(outcome.status, outcome.damaged);
        at(row, Column::message) = failure_message(path, outcome, detect);
        write(row);
        return;
    }
    for (const Ring_result& ring : outcome.rings) {
        Result_row row;
        at(row, Column::file) = path;
        // An assembly failure takes precedence over missing bonds. A ring reported as not_a_ring
        // still gets all its measured columns below, with the unbonded pair in the message.
        at(row, Column::status) =
            ring.status == Ring_status::ok && ring.unbonded ? "not_a_ring" : status_name(ring.status);
        at(row, Column::ligand) = trim_blanks(ring.residue.residue_name);
        at(row, Column::chain) = trim_blanks(ring.residue.chain);
        at(row, Column::seq) = std::to_string(ring.residue.residue_number);
        at(row, Column::icode) = trim_blanks(std::string(ring.residue.insertion_code.view()));
        at(row, Column::altloc) = trim_blanks(std::string(ring.residue.alt_location.view()));
        at(row, Column::model) = std::to_string(ring.residue.model);
        // A size of 0 means none is known, and the cell stays empty.
        if (ring.size > 0) at(row, Column::size) = std::to_string(ring.size);
        if (ring.status != Ring_status::ok) {
            at(row, Column::message) = ring_failure_text(ring);
            write(row);
            continue;
        }
        at(row, Column::conformation) = conformation_label(ring.conformation);
        at(row, Column::descriptor) = ring.convention.code.view();
        at(row, Column::Q) = fixed(ring.puckering.Q, 3);
        at(row, Column::theta) = fixed(ring.puckering.theta, 2);
        // Only phi and P wrap around at 360; theta and the other values are printed as rounded.
        at(row, Column::phi) = fixed(ring.puckering.phi, 2, true);
        at(row, Column::max_dev) = fixed(ring.puckering.max_dev, 3);
        if (ring.unbonded) at(row, Column::message) = unbonded_text(ring);
        at(row, Column::atoms) = ring.atom_names;
        at(row, Column::class_) = conformation_label(ring.descriptor_class);
        at(row, Column::numbering) = numbering_name(ring.convention.numbering);
        at(row, Column::P) = fixed(ring.convention.P, 2, true);
        at(row, Column::tm) = fixed(ring.convention.tm, 2);
        at(row, Column::pucker) = pucker_name(ring.convention.pucker);
        write(row);
    }
}
