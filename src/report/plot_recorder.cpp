#include "report/plot_recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "report/atomic_file.h"

namespace {

std::string_view without_folders(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
}

}  // namespace

Plot_recorder::Plot_recorder(const Analysis_settings& analysis, const Report_settings& settings,
                             const std::string& list_name_)
    : method(settings.method), every_size(analysis.every_size), list_name(list_name_) {
    for (const Ring_type type : reported_ring_types(analysis)) {
        report::Puckering_plot_data& data = panels.emplace_back();
        data.ring_size = static_cast<int>(ring_size(type));
        data.ring_type = std::string(ring_type_name(type));
        // Every class a ring can be given (UNANALYSED never is).
        for (const Conformation c : summary_classes(type, settings.method)) {
            if (c != Conformation::unanalysed) data.labels.emplace_back(conformation_label(c));
        }
    }
    numberings.resize(panels.size());
}

void Plot_recorder::add(const std::string& path, const File_outcome& outcome) {
    if (files++ == 0) single_file = path;
    for (const Ring_result& ring : outcome.rings) {
        if (ring.status != Ring_status::ok) continue;
        const std::size_t panel = every_size && ring.size == 6 ? 1 : 0;
        report::Puckering_plot_data& data = panels[panel];
        Panel_numbering& numbering = numberings[panel];
        const std::string_view label = conformation_label(reported_class(ring, method));
        std::uint8_t index = 0;
        while (index < data.labels.size() && data.labels[index] != label) ++index;
        data.rings.push_back({ring.puckering.Q, ring.puckering.theta, ring.puckering.phi, index});
        numbering.code_angles.emplace_back(ring.convention.code_theta, ring.convention.code_phi);
        const unsigned locant = ring.convention.numbering == Numbering::positional
                                    ? 0
                                    : ring.convention.first_locant;
        if (data.rings.size() == 1) numbering.first_locant = locant;
        if (locant != numbering.first_locant) numbering.first_locant = 0;
    }
}

std::optional<std::string> Plot_recorder::write(const std::string& path) {
    // The input: the list's name, the one file's name, or how many files.
    std::string input;
    if (!list_name.empty()) {
        input = without_folders(list_name);
    } else if (files == 1) {
        input = without_folders(single_file);
    } else {
        input = std::to_string(files) + " files";
    }
    for (report::Puckering_plot_data& data : panels) data.input_list = input;
    for (std::size_t k = 0; k < panels.size(); ++k) {
        report::Puckering_plot_data& data = panels[k];
        const Panel_numbering& numbering = numberings[k];
        data.first_locant = numbering.first_locant;
        if (numbering.first_locant != 0) continue;
        // Rings of another numbering among them: every ring is placed by
        // the angles its positional code was read from.
        for (std::size_t r = 0; r < data.rings.size(); ++r) {
            data.rings[r].theta = numbering.code_angles[r].first;
            data.rings[r].phi = numbering.code_angles[r].second;
        }
    }
    return report::write_file_atomically(
        path, [this](std::ostream& out) { report::write_puckering_svg(out, panels); });
}

std::optional<std::string> check_plot_path(const std::string& path) {
    const std::string cannot = "cannot write the plot " + path + ": ";
    if (path.empty() || path.back() == '/') return cannot + "not a file name";
    std::string target;
    if (const auto reason = report::replaced_file(path, target)) return cannot + *reason;
    const std::string::size_type slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0) return cannot + std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return cannot + std::strerror(ENOTDIR);
    if (::access(folder.c_str(), W_OK) != 0) return cannot + std::strerror(errno);
    return std::nullopt;
}
