#ifndef RINGCONF_REPORT_USAGE_H
#define RINGCONF_REPORT_USAGE_H

#include <ostream>

// Writes the usage text; `program` is the name the program was called by.
void write_usage(std::ostream& out, const char* program);

#endif
