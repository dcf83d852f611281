/*
 * Gives the wording of each diagnostic and sorts the kinds by what that wording holds. The path is
 * passed in separately, since a diagnostic's own text and number do not include it, and the two
 * tests below must stay in step with the switch in diagnostic_text.
 */
#include "report/diagnostic_text.h"

#include "report/run_messages.h"
#include "report/texts.h"

std::string diagnostic_text(const std::string& path, const Diagnostic& d) {
    const std::string number = std::to_string(d.number);
    // A kind without a case here ends in the empty string after the switch.
    switch (d.kind) {
        case Diagnostic_kind::record_too_short:
            return texts::too_short_before + number + texts::too_short_after;
        case Diagnostic_kind::record_bad_serial:
            return texts::line + number + texts::bad_serial;
        case Diagnostic_kind::record_bad_coordinates:
            return texts::line + number + texts::bad_coordinates;
        case Diagnostic_kind::cannot_open:
            return texts::could_not_open + path + texts::could_not_open_end;
        case Diagnostic_kind::not_regular_file:
            return path + texts::not_regular_file;
        case Diagnostic_kind::list_line_too_long:
            // This wording is built from the diagnostic's own text and number; the path argument
            // plays no part.
            return too_long_line_text(d.text, d.number);
        case Diagnostic_kind::gzip_damaged:
            return path + texts::gzip_damaged + number;
        case Diagnostic_kind::mmcif_damaged:
            return path + texts::mmcif_damaged + number;
        case Diagnostic_kind::mmcif_without_coordinates:
            return path + texts::mmcif_without_coordinates;
        case Diagnostic_kind::ligand_not_recognized:
            return texts::not_recognized;
        case Diagnostic_kind::atom_twice:
            return d.text + texts::atom_twice;
        case Diagnostic_kind::missing_atoms:
            return texts::missing_atoms;
        case Diagnostic_kind::unknown_elements:
            // The bracket is closed here, so the wording before d.text has to open it.
            return path + ": " + number + texts::unknown_elements_after + d.text + ")";
    }
    return std::string();
}

// The wordings of these three kinds give a number but no path, so a reader learns the file only
// from what is printed around them.
bool is_record_message(const Diagnostic& d) {
    return d.kind == Diagnostic_kind::record_too_short ||
           d.kind == Diagnostic_kind::record_bad_serial ||
           d.kind == Diagnostic_kind::record_bad_coordinates;
}

// Apart from list_line_too_long, these are the kinds whose case in diagnostic_text puts the path
// into the message. A case that gains or loses the path needs the same change here.
bool names_the_file(const Diagnostic& d) {
    return d.kind == Diagnostic_kind::cannot_open || d.kind == Diagnostic_kind::not_regular_file ||
           d.kind == Diagnostic_kind::list_line_too_long || d.kind == Diagnostic_kind::gzip_damaged ||
           d.kind == Diagnostic_kind::mmcif_damaged ||
           d.kind == Diagnostic_kind::mmcif_without_coordinates ||
           d.kind == Diagnostic_kind::unknown_elements;
}

// Folds two finer kinds into cannot_open and returns others unchanged. The number 0 and empty text
// lose nothing, as the cannot_open wording uses the path alone.
Diagnostic original_text_diagnostic(const Diagnostic& d) {
    if (d.kind == Diagnostic_kind::not_regular_file || d.kind == Diagnostic_kind::list_line_too_long) {
        return {Diagnostic_kind::cannot_open, 0, {}};
    }
    return d;
}
