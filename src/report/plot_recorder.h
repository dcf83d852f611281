#ifndef RINGCONF_REPORT_PLOT_RECORDER_H
#define RINGCONF_REPORT_PLOT_RECORDER_H

#include <optional>
#include <string>

#include "model/file_outcome.h"
#include "report/puckering_plot.h"
#include "report/report.h"

// Keeps the puckering of every analysed ring of a run (32 bytes a ring) for
// the picture written at its end.
class Plot_recorder {
public:
    Plot_recorder(const Report_settings& settings, const std::string& input_list);

    void add(const File_outcome& outcome);

    // Writes the SVG file whole or not at all; the message of the failure.
    std::optional<std::string> write(const std::string& path) const;

private:
    Method method;
    report::Puckering_plot_data data;
};

// Whether a file can be made at the path (its folder exists and may be
// written); else the message to give before the run starts.
std::optional<std::string> check_plot_path(const std::string& path);

#endif
