#include "report/file_messages.h"

#include "report/diagnostic_text.h"
#include "report/residue_label.h"
#include "report/texts.h"

void write_file_messages(std::ostream& err, const std::string& path, const File_outcome& outcome,
                         bool every_residue, bool detect) {
    for (const Diagnostic& d : outcome.diagnostics) {
        if (!names_the_file(d)) err << path << ": ";
        err << diagnostic_text(path, d) << std::endl;
    }
    if (outcome.status == File_status::no_residue) {
        err << path << no_residue_text(detect) << std::endl;
    }
    for (const Ring_result& ring : outcome.rings) {
        if (ring.status == Ring_status::ok && !ring.unbonded) continue;
        err << path;
        if (every_residue) err << ' ' << residue_label(ring.residue, outcome.has_models);
        // An unbonded ring is a warning: it is classified all the same.
        err << ": " << (ring.status == Ring_status::ok ? unbonded_text(ring) : ring_failure_text(ring))
            << std::endl;
    }
}

const char* no_residue_text(bool detect) {
    return detect ? texts::no_residue_to_search : texts::no_residue;
}
