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
    }
}

std::optional<std::string> Plot_recorder::write(const std::string& path) const {
    return report::write_file_atomically(
        path, [this](std::ostream& out) { report::write_puckering_svg(out, data); });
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
