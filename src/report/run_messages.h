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
// The skipped lines of a name list, in line order.
void write_name_list_problems(std::ostream& err, const std::string& path,
                              const std::vector<Name_list_problem>& problems);

#endif
