#include "report/run_messages.h"

#include "report/texts.h"
#include "report/usage.h"

void write_command_line_error(std::ostream& out, const std::string& message,
                              const char* program) {
    out << message << std::endl << std::endl;
    write_usage(out, program);
}

void write_list_open_error(std::ostream& err, const std::string& path, bool name_list) {
    if (name_list) {
        err << texts::could_not_open << path << texts::could_not_open_end << std::endl;
    } else {
        err << texts::input_list_error << path << std::endl;
    }
}

void write_name_list_problems(std::ostream& err, const std::string& path,
                              const std::vector<Name_list_problem>& problems) {
    for (const Name_list_problem& problem : problems) {
        if (problem.kind == Name_list_problem::Kind::empty_line) {
            err << path << texts::wrong_syntax << problem.line << "..." << std::endl;
        } else {
            err << path << texts::wrong_count << problem.line << " (expected " << problem.expected
                << ", was " << problem.found << "), entry ommited..." << std::endl;
        }
    }
}

void write_empty_folder(std::ostream& err, const std::string& folder) {
    err << folder << texts::no_structure_files << std::endl;
}
