#ifndef RINGCONF_REPORT_FILE_MESSAGES_H
#define RINGCONF_REPORT_FILE_MESSAGES_H

#include <ostream>
#include <string>

#include "model/analysis_settings.h"
#include "model/file_outcome.h"

// The messages of one file in the modes where every message names the file
// (every residue, detection, TSV and JSON), on the error stream, in order:
// the reading messages (prefixed with the path unless they name it), a file
// without residue or ring, then each ring that could not be assembled or
// whose listed atoms are not bonded (naming the residue in the
// every-residue modes).
void write_file_messages(std::ostream& err, const std::string& path, const File_outcome& outcome,
                         const Analysis_settings& analysis);

// In those modes, the text of one of the file's diagnostics, without the
// path for those that do not name the file: a ring position no atom filled
// names the atoms it wants, and a file without any atom record says whether
// it is empty or not a structure file at all.
std::string file_diagnostic_text(const std::string& path, const File_outcome& outcome,
                                 const Diagnostic& diagnostic);

// In those modes, why a file without any residue to analyse or without any
// ring gave no result (no leading ": "); empty for the other statuses.
std::string file_status_text(const File_outcome& outcome, bool detect);

#endif
