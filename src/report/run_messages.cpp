#include "report/run_messages.h"

#include "readers/list_file.h"
#include "report/texts.h"
#include "report/usage.h"

std::string too_long_line_text(const std::string& path, std::uint64_t line) {
    return path + ": line " + std::to_string(line) + " is longer than " +
           std::to_string(max_list_line) + " bytes";
}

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
                              const std::vector<Name_list_problem>& problems, bool new_mode) {
    for (const Name_list_problem& problem : problems) {
        if (problem.kind == Name_list_problem::Kind::too_long && new_mode) {
            err << too_long_line_text(path, problem.line) << std::endl;
        } else if (problem.kind == Name_list_problem::Kind::empty_line) {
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
