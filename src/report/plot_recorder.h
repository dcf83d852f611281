#ifndef RINGCONF_REPORT_PLOT_RECORDER_H
#define RINGCONF_REPORT_PLOT_RECORDER_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/analysis_settings.h"
#include "model/file_outcome.h"
#include "report/puckering_plot.h"
#include "report/report.h"

// Keeps the puckering of every analysed ring of a run (48 bytes a ring) for
// the picture written at its end: one picture per reported ring type (the
// wheel for five-rings, the hemispheres for six-rings). A picture whose
// rings all have one field numbering (carbohydrate or nucleotide) with one
// first locant places them by their written angles (ring oxygen first)
// under codes with locants; any other places every ring by the angles its
// positional code was read from.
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
    // How the rings of one picture are numbered.
    struct Panel_numbering {
        // Each ring's theta and phi of its positional code.
        std::vector<std::pair<double, double>> code_angles;
        // The first locant every ring shares so far; 0 once a ring is
        // positional or has another.
        unsigned first_locant = 0;
    };

    bool every_size;
    // The rings with their written angles.
    std::vector<report::Puckering_plot_data> panels;
    std::vector<Panel_numbering> numberings;
    std::string list_name;
    std::string single_file;
    std::uint64_t files = 0;
};

// Whether a file can be made at the path (its folder exists and may be
// written); else the message to give before the run
// starts.
std::optional<std::string> check_plot_path(const std::string& path);

#endif
