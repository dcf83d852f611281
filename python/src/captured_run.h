#ifndef RINGCONF_PYTHON_CAPTURED_RUN_H
#define RINGCONF_PYTHON_CAPTURED_RUN_H

#include <string>
#include <vector>

// What a run of the whole program wrote, and its exit status.
struct Captured_run {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the program in this process with the command line `arguments`
// (without the program name), standard output and standard error going
// into the result instead of the process's own. Runs one at a time: the
// command-line parser keeps its place in process-wide variables. While it
// runs, the process's LC_NUMERIC is "C", as in the program itself.
Captured_run run_captured(const std::vector<std::string>& arguments);

#endif
