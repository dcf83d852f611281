#include "report/file_messages.h"

#include "report/diagnostic_text.h"
#include "report/residue_label.h"
#include "report/texts.h"

namespace {

// What a file without any atom record holds, or nothing.
const char* content_text(const File_outcome& outcome) {
    switch (outcome.content) {
        case File_content::empty:
            return texts::empty_file;
        case File_content::not_structure:
            return texts::not_structure_file;
        case File_content::records:
            break;
    }
    return nullptr;
}

}  // namespace

std::string file_diagnostic_text(const std::string& path, const File_outcome& outcome,
                                 const Diagnostic& d) {
    const bool reason = d.kind == Diagnostic_kind::ligand_not_recognized ||
                        d.kind == Diagnostic_kind::missing_atoms;
    if (reason) {
        if (const char* content = content_text(outcome)) return content;
    }
    if (d.kind == Diagnostic_kind::missing_atoms && !d.text.empty()) {
        return texts::missing_ring_atoms + d.text;
    }
    return diagnostic_text(path, d);
}

std::string file_status_text(const File_outcome& outcome, bool detect) {
    switch (outcome.status) {
        case File_status::no_residue:
            if (const char* content = content_text(outcome)) return content;
            return (detect ? texts::no_residue_to_search : texts::no_residue) + 2;
        case File_status::no_ring:
            return texts::no_ring + 2;
        default:
            break;
    }
    return std::string();
}

void write_file_messages(std::ostream& err, const std::string& path, const File_outcome& outcome,
                         const Analysis_settings& analysis) {
    for (const Diagnostic& d : outcome.diagnostics) {
        if (!names_the_file(d)) err << path << ": ";
        err << file_diagnostic_text(path, outcome, d) << std::endl;
    }
    const std::string status = file_status_text(outcome, analysis.detect);
    if (!status.empty()) err << path << ": " << status << std::endl;
    for (const Ring_result& ring : outcome.rings) {
        if (ring.status == Ring_status::ok && !ring.unbonded) continue;
        err << path;
        if (analysis.every_residue) err << ' ' << residue_label(ring.residue, outcome.has_models);
        // An unbonded ring is a warning: it is classified all the same.
        err << ": " << (ring.status == Ring_status::ok ? unbonded_text(ring) : ring_failure_text(ring))
            << std::endl;
    }
}
