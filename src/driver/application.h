#ifndef RINGCONF_DRIVER_APPLICATION_H
#define RINGCONF_DRIVER_APPLICATION_H

#include <ostream>

// Whose process a run is in: the program's own, or another program's that
// runs it as a library (the Python package). A guest leaves the process's
// signals alone: an interrupt is the host's to handle.
enum class Process_role { own, guest };

// The whole program: command line, name list, the run over the input list
// and the report.
class Application {
public:
    Application(int argc, char** argv, std::ostream& out, std::ostream& err,
                Process_role role = Process_role::own);

    // Parses the command line, reads the name list, analyses every file of
    // the input list and writes the report. Returns the exit status.
    int run();

private:
    int argc;
    char** argv;
    std::ostream& out;
    std::ostream& err;
    Process_role role;
};

#endif
