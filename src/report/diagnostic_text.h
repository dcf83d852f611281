#ifndef RINGCONF_REPORT_DIAGNOSTIC_TEXT_H
#define RINGCONF_REPORT_DIAGNOSTIC_TEXT_H

#include <string>

#include "model/diagnostic.h"

// The message of a diagnostic, without a line end, exactly as the text
// report prints it. `path` is the file's path as in the input list.
std::string diagnostic_text(const std::string& path, const Diagnostic& diagnostic);

// Whether the text report prints the diagnostic on standard output (the
// record messages) rather than standard error.
bool is_record_message(const Diagnostic& diagnostic);

// The diagnostic as the original text report gives it: a device and an
// over-long input-list line are files that cannot be opened.
Diagnostic original_text_diagnostic(const Diagnostic& diagnostic);

// Whether the message names the file already.
bool names_the_file(const Diagnostic& diagnostic);

#endif
