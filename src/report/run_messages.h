#ifndef RINGCONF_REPORT_RUN_MESSAGES_H
#define RINGCONF_REPORT_RUN_MESSAGES_H

#include <ostream>
#include <string>
#include <vector>

#include "readers/name_list_reader.h"

// The messages of a run that belong to no structure file.

// A command-line error: the message, an empty line and the usage text.
void write_command_line_error(std::ostream& out, const std::string& message,
                              const char* program);
// A list file (name list: `name_list` true) that cannot be opened.
void write_list_open_error(std::ostream& err, const std::string& path, bool name_list);
// A folder named on the command line below which there is no structure
// file.
void write_empty_folder(std::ostream& err, const std::string& folder);
// The skipped lines of a name list, in line order. In the original text
// mode (`new_mode` false) a line too long to read gets the message of a
// line with the wrong number of names.
void write_name_list_problems(std::ostream& err, const std::string& path,
                              const std::vector<Name_list_problem>& problems, bool new_mode);
// A line of the list at `path` longer than list lines may be:
// "PATH: line N is longer than 4096 bytes".
std::string too_long_line_text(const std::string& path, std::uint64_t line);

#endif
