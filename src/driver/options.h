#ifndef RINGCONF_DRIVER_OPTIONS_H
#define RINGCONF_DRIVER_OPTIONS_H

#include <string>

#include "model/ring_convention.h"
#include "model/ring_type.h"
#include "report/report.h"

// What the command line asks for.
struct Options {
    // Ring type, report format and method, list/summary, every-residue
    // mode and detection (with detection the name list becomes optional).
    Report_settings report;
    // --order: whether carbohydrate and nucleotide rings get their field's
    // numbering (auto, the default) or every ring is numbered as listed.
    Order_rule order = Order_rule::automatic;
    // Threads; 0: as many as the process may run on.
    unsigned jobs = 0;
    // Where to write the SVG picture of the puckering; empty: none.
    std::string plot;
    std::string input_list;
    std::string name_list;
};

struct Parsed_command_line {
    enum class Action { run, help, version, error } action = Action::run;
    // For error: the message to print before the usage text.
    std::string message;
    Options options;
};

// Parses the command line in order with getopt_long (long options may be
// abbreviated; words that are not options are ignored). The first -h or
// -V, or the first error, ends the parsing. getopt's own diagnostics (unknown
// option, missing argument) go to standard error as usual.
Parsed_command_line parse_command_line(int argc, char** argv);

#endif
