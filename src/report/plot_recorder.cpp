#include "report/plot_recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "report/atomic_file.h"

Plot_recorder::Plot_recorder(const Report_settings& settings, const std::string& input_list)
    : method(settings.method) {
    data.ring_size = static_cast<int>(ring_size(settings.ring_type));
    data.ring_type = std::string(ring_type_name(settings.ring_type));
    data.input_list = input_list;
    // Every class a ring can be given (UNANALYSED never is).
    for (const Conformation c : summary_classes(settings.ring_type, settings.method)) {
        if (c != Conformation::unanalysed) data.labels.emplace_back(conformation_label(c));
    }
}

void Plot_recorder::add(const File_outcome& outcome) {
    for (const Ring_result& ring : outcome.rings) {
        if (ring.status != Ring_status::ok) continue;
        const Conformation shown = reported_class(ring, method);
        const std::string_view label = conformation_label(shown);
        std::uint8_t index = 0;
        while (index < data.labels.size() && data.labels[index] != label) ++index;
        data.rings.push_back({ring.puckering.Q, ring.puckering.theta, ring.puckering.phi, index});
        code_angles.emplace_back(ring.convention.code_theta, ring.convention.code_phi);
        const unsigned locant = ring.convention.numbering == Numbering::positional
                                    ? 0
                                    : ring.convention.first_locant;
        if (!any_ring) first_locant = locant;
        if (locant != first_locant) first_locant = 0;
        any_ring = true;
    }
}

std::optional<std::string> Plot_recorder::write(const std::string& path) const {
    if (first_locant != 0) {
        report::Puckering_plot_data numbered = data;
        numbered.first_locant = first_locant;
        return report::write_file_atomically(
            path, [&](std::ostream& out) { report::write_puckering_svg(out, numbered); });
    }
    // Rings that are all positional give the same picture as their angles
    // already are; otherwise every ring is placed by its positional code.
    report::Puckering_plot_data positional = data;
    for (std::size_t k = 0; k < positional.rings.size(); ++k) {
        positional.rings[k].theta = code_angles[k].first;
        positional.rings[k].phi = code_angles[k].second;
    }
    return report::write_file_atomically(
        path, [&](std::ostream& out) { report::write_puckering_svg(out, positional); });
}

std::optional<std::string> check_plot_path(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat info;
    if (path.empty() || path.back() == '/') {
        return "cannot write the plot " + path + ": not a file name";
    }
    if (::stat(folder.c_str(), &info) != 0) {
        return "cannot write the plot " + path + ": " + std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return "cannot write the plot " + path + ": " + std::strerror(ENOTDIR);
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        return "cannot write the plot " + path + ": " + std::strerror(errno);
    }
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return "cannot write the plot " + path + ": " + std::strerror(EISDIR);
    }
    return std::nullopt;
}
