#ifndef RINGCONF_REPORT_PLOT_RECORDER_H
#define RINGCONF_REPORT_PLOT_RECORDER_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/file_outcome.h"
#include "report/puckering_plot.h"
#include "report/report.h"

// Keeps the puckering of every analysed ring of a run (48 bytes a ring) for
// the picture written at its end. A picture whose rings all have one field
// numbering (carbohydrate or nucleotide) with one first locant places them
// by their written angles (ring oxygen first) under codes with locants;
// any other places every ring by the angles its positional code was read
// from.
class Plot_recorder {
public:
    Plot_recorder(const Report_settings& settings, const std::string& input_list);

    void add(const File_outcome& outcome);

    // Writes the SVG file whole or not at all; the message of the failure.
    std::optional<std::string> write(const std::string& path) const;

private:
    Method method;
    // The rings with their written angles.
    report::Puckering_plot_data data;
    // Each ring's theta and phi of its positional code.
    std::vector<std::pair<double, double>> code_angles;
    // The first locant every ring shares so far; 0 once a ring is
    // positional or has another.
    unsigned first_locant = 0;
    bool any_ring = false;
};

// Whether a file can be made at the path (its folder exists and may be
// written); else the message to give before the run starts.
std::optional<std::string> check_plot_path(const std::string& path);

#endif
