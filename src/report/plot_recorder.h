#ifndef RINGCONF_REPORT_PLOT_RECORDER_H
#define RINGCONF_REPORT_PLOT_RECORDER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/analysis_settings.h"
#include "model/file_outcome.h"
#include "report/puckering_plot.h"
#include "report/report.h"

// Keeps the puckering of every analysed ring of a run (32 bytes a ring) for
// the picture written at its end: one picture per reported ring type (the
// wheel for five-rings, the hemispheres for six-rings).
class Plot_recorder {
public:
    // `list_name`: the input list's path when the input list is all the
    // run reads, else empty; the title then names the single file read, or
    // the number of files.
    Plot_recorder(const Analysis_settings& analysis, const Report_settings& settings,
                  const std::string& list_name);

    void add(const std::string& path, const File_outcome& outcome);

    // Writes the SVG file whole or not at all; the message of the failure.
    std::optional<std::string> write(const std::string& path);

private:
    Method method;
    bool every_size;
    std::vector<report::Puckering_plot_data> panels;
    std::string list_name;
    std::string single_file;
    std::uint64_t files = 0;
};

// Whether a file can be made at the path (its folder exists and may be
// written); else the message to give before the run
// starts.
std::optional<std::string> check_plot_path(const std::string& path);

#endif
