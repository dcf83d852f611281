#ifndef RINGCONF_DRIVER_OPTIONS_H
#define RINGCONF_DRIVER_OPTIONS_H

#include <string>
#include <vector>

#include "model/analysis_settings.h"
#include "report/report.h"

// What the command line asks for.
struct Options {
    // Ring type (or every ring size), every-residue mode and detection
    // (with detection the name list becomes optional).
    Analysis_settings analysis;
    // Report format and method, list/summary.
    Report_settings report;
    // Threads; 0: as many as the process may run on.
    unsigned jobs = 0;
    // Where to write the SVG picture of the puckering; empty: none.
    std::string plot;
    // "-": standard input.
    std::string input_list;
    std::string name_list;
    // Structure files and folders named as words of the command line, read
    // after the input list's files. Empty in the plain invocation (-i, one
    // ring type and no option that changes the output), where such words
    // are ignored.
    std::vector<std::string> inputs;
    // An option that changes the output was given: -e, -d,
    // --format=tsv|json or --method (-j and --plot change nothing of it).
    bool new_mode = false;
    // The input list's lines are paths exactly as they stand (the plain
    // invocation); else a line's CR before its LF is no part of it and
    // lines that are empty or only blanks are skipped.
    bool verbatim_list = true;
};

struct Parsed_command_line {
    enum class Action { run, help, version, error } action = Action::run;
    // For error: the message to print before the usage text.
    std::string message;
    Options options;
};

// Parses the command line in order with getopt_long (long options may be
// abbreviated; words that are not options are structure files and folders,
// or ignored in the plain invocation). The first -h or -V, or the first
// error, ends the parsing. getopt's own diagnostics (unknown
// option, missing argument) go to standard error as usual.
Parsed_command_line parse_command_line(int argc, char** argv);

#endif
