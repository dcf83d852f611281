#ifndef RINGCONF_TESTS_CHILD_PROCESS_H
#define RINGCONF_TESTS_CHILD_PROCESS_H

#include <string>
#include <vector>

namespace testing_support {

struct Run_result {
    std::string out;       // standard output (empty in a combined run)
    std::string err;       // standard error (empty in a combined run)
    std::string combined;  // both streams in one pipe, as `>f 2>&1` gives
    int status = -1;       // exit status; 128 + signal when killed
};

// Path of the built ringconf program.
std::string ringconf_binary();
// Root of the source tree (for data shipped with the repository).
std::string source_dir();

// Runs a program with argv[0] = `name` and the given arguments in `cwd`
// (empty: the current folder), standard input from /dev/null.
Run_result run_program(const std::string& program, const std::string& name,
                       const std::vector<std::string>& args, const std::string& cwd,
                       bool combined);

// Runs ringconf (argv[0] "ringconf") with separate stdout and stderr.
Run_result run_ringconf(const std::vector<std::string>& args, const std::string& cwd = "");
// Runs ringconf with stdout and stderr going into one pipe.
Run_result run_ringconf_combined(const std::vector<std::string>& args,
                                 const std::string& cwd = "");

// The usage text that ringconf prints when started as `program_name`: the
// original lines, unchanged, then the lines of the options added since.
std::string usage_text(const std::string& program_name = "ringconf");
std::string added_usage_lines();

}  // namespace testing_support

#endif
