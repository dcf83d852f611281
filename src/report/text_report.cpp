#include "report/text_report.h"

#include <iomanip>

#include "report/texts.h"

namespace {

constexpr std::size_t list_piece = 1 << 20;

}  // namespace

std::string_view file_name_of(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    const std::string_view whole(path);
    return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

Text_report::Text_report(std::ostream& out_, std::ostream& err_, Ring_type type_,
                         bool show_list_, bool show_summary_)
    : out(out_), err(err_), type(type_), show_list(show_list_), show_summary(show_summary_) {}

void Text_report::write_diagnostic(const std::string& path, const Diagnostic& d) {
    switch (d.kind) {
        case Diagnostic_kind::record_too_short:
            out << texts::too_short_before << d.number << texts::too_short_after << std::endl;
            break;
        case Diagnostic_kind::record_bad_serial:
            out << texts::line << d.number << texts::bad_serial << std::endl;
            break;
        case Diagnostic_kind::record_bad_coordinates:
            out << texts::line << d.number << texts::bad_coordinates << std::endl;
            break;
        case Diagnostic_kind::cannot_open:
            err << texts::could_not_open << path << texts::could_not_open_end << std::endl;
            break;
        case Diagnostic_kind::gzip_damaged:
            err << path << texts::gzip_damaged << d.number << std::endl;
            break;
        case Diagnostic_kind::ligand_not_recognized:
            err << texts::not_recognized << std::endl;
            break;
        case Diagnostic_kind::atom_twice:
            err << d.text << texts::atom_twice << '\n';
            break;
        case Diagnostic_kind::missing_atoms:
            err << texts::missing_atoms << std::endl;
            break;
    }
}

void Text_report::add_file(const std::string& path, const File_outcome& outcome) {
    for (const Diagnostic& d : outcome.diagnostics) write_diagnostic(path, d);
    if (outcome.status != File_status::ok) {
        // Not flushed: the next message on the error stream flushes it.
        out << path << texts::omitted << '\n';
        return;
    }
    for (const Ring_result& ring : outcome.rings) {
        ++counts[static_cast<std::size_t>(ring.conformation)];
        ++total;
        if (!show_list) continue;
        if (list.empty() || list.back().size() >= list_piece) {
            list.emplace_back();
            list.back().reserve(list_piece + 256);
        }
        std::string& piece = list.back();
        piece.append(file_name_of(path));
        piece.append(": ");
        piece.append(conformation_label(ring.conformation));
        piece.push_back('\n');
    }
}

void Text_report::finish() {
    if (show_list) {
        for (const std::string& piece : list) {
            std::size_t start = 0;
            while (start < piece.size()) {
                const std::size_t end = piece.find('\n', start);
                out.write(piece.data() + start, static_cast<std::streamsize>(end - start));
                out << std::endl;
                start = end + 1;
            }
        }
        if (show_summary) out << std::endl;
    }
    if (!show_summary) return;
    if (total == 0) {
        out << texts::no_molecules << std::endl;
        return;
    }
    out << texts::summary_title << std::endl;
    out << texts::summary_rule << std::endl;
    write_summary();
}

void Text_report::write_summary() {
    const std::ios_base::fmtflags flags = out.flags();
    for (const Conformation c : conformations_of(type)) {
        const std::uint64_t count = counts[static_cast<std::size_t>(c)];
        const float share = static_cast<float>(count) / static_cast<float>(total) * 100.0f;
        out << std::left << std::setw(14) << (std::string(conformation_label(c)) + ": ");
        out.flags(flags);
        out << count << " (" << static_cast<double>(share) << "%)" << std::endl;
    }
    out << std::left << std::setw(14) << texts::total;
    out.flags(flags);
    out << total << std::endl;
}
