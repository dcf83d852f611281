#ifndef RINGCONF_REPORT_FILE_MESSAGES_H
#define RINGCONF_REPORT_FILE_MESSAGES_H

#include <ostream>
#include <string>

#include "model/file_outcome.h"

// The messages of one file in the modes where every message names the file
// (every residue, detection, TSV and JSON), on the error stream, in order:
// the reading messages (prefixed with the path unless they name it), a file
// without residue to analyse, then each ring that could not be assembled or
// whose listed atoms are not bonded (naming the residue in the
// every-residue modes).
void write_file_messages(std::ostream& err, const std::string& path, const File_outcome& outcome,
                         bool every_residue, bool detect);

// The message of a file without a residue to analyse, from its ": ": "no
// residue from the name list", or with detection "no residue to search
// for rings".
const char* no_residue_text(bool detect);

#endif
