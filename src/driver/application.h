#ifndef RINGCONF_DRIVER_APPLICATION_H
#define RINGCONF_DRIVER_APPLICATION_H

#include <ostream>

// The whole program: command line, name list, the run over the input list
// and the report.
class Application {
public:
    Application(int argc, char** argv, std::ostream& out, std::ostream& err);

    // Parses the command line, reads the name list, analyses every file of
    // the input list and writes the report. Returns the exit status.
    int run();

private:
    int argc;
    char** argv;
    std::ostream& out;
    std::ostream& err;
};

#endif
