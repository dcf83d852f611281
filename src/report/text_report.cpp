#include "report/text_report.h"

#include <iomanip>

#include "report/diagnostic_text.h"
#include "report/file_messages.h"
#include "report/residue_label.h"
#include "report/texts.h"

namespace {

constexpr std::size_t list_piece = 1 << 20;

}  // namespace

std::string_view file_name_of(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    const std::string_view whole(path);
    return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

Text_report::Text_report(const Analysis_settings& analysis_, const Report_settings& settings_,
                         std::ostream& out_, std::ostream& err_)
    : out(out_),
      err(err_),
      analysis(analysis_),
      settings(settings_),
      summary(analysis_, settings_.method) {}

void Text_report::write_diagnostic(const std::string& path, const Diagnostic& d) {
    std::ostream& stream = is_record_message(d) ? out : err;
    stream << diagnostic_text(path, d);
    // The atom-twice message ends without a flush (the error stream flushes
    // every write anyway); every other message ends with one.
    if (d.kind == Diagnostic_kind::atom_twice) {
        stream << '\n';
    } else {
        stream << std::endl;
    }
}

void Text_report::add_file(const std::string& path, const File_outcome& outcome) {
    if (analysis.every_residue) {
        add_residues_file(path, outcome);
        return;
    }
    for (const Diagnostic& d : outcome.diagnostics) {
        write_diagnostic(path, original_text_diagnostic(d));
    }
    if (outcome.status != File_status::ok) {
        // Not flushed: the next message on the error stream flushes it.
        out << path << texts::omitted << '\n';
        return;
    }
    for (const Ring_result& ring : outcome.rings) add_list_line(path, ring, nullptr);
}

void Text_report::add_residues_file(const std::string& path, const File_outcome& outcome) {
    write_file_messages(err, path, outcome, analysis);
    // A file without any ring was read all the same: its message says so.
    if (outcome.status == File_status::no_ring) return;
    if (outcome.status != File_status::ok) {
        out << path << texts::omitted << '\n';
        return;
    }
    for (const Ring_result& ring : outcome.rings) {
        if (ring.status != Ring_status::ok) continue;
        add_list_line(path, ring, &outcome);
    }
}

void Text_report::add_list_line(const std::string& path, const Ring_result& ring,
                                const File_outcome* residues_of) {
    const Conformation shown = reported_class(ring, settings.method);
    summary.add(ring);
    if (!settings.show_list) return;
    if (list.empty() || list.back().size() >= list_piece) {
        list.emplace_back();
        list.back().reserve(list_piece + 256);
    }
    std::string& piece = list.back();
    piece.append(file_name_of(path));
    if (residues_of != nullptr) {
        piece.push_back(' ');
        append_residue_label(piece, ring.residue, residues_of->has_models);
        if (analysis.detect) {
            piece.append(" [");
            piece.append(ring.atom_names);
            piece.push_back(']');
        }
    }
    piece.append(": ");
    piece.append(conformation_label(shown));
    if (settings.method == Method::cremer_pople) {
        piece.push_back(' ');
        piece.append(ring.convention.code.view());
    }
    piece.push_back('\n');
}

void Text_report::finish() {
    if (settings.show_list) {
        // The list goes out in large pieces: nothing reaches the error
        // stream while it is written, so one flush at its end keeps the
        // order of the two streams.
        for (const std::string& piece : list) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        }
        if (settings.show_summary) out << '\n';
        out.flush();
    }
    if (!settings.show_summary) return;
    if (summary.total() == 0) {
        out << texts::no_molecules << std::endl;
        return;
    }
    out << texts::summary_title << std::endl;
    out << texts::summary_rule << std::endl;
    write_summary();
}

void Text_report::write_summary() {
    const std::ios_base::fmtflags flags = out.flags();
    const std::size_t blocks = summary.ring_types().count;
    for (std::size_t block = 0; block < blocks; ++block) {
        // With every ring size, one block per size, headed by the ring type
        // whose rules label its rings.
        if (blocks > 1) {
            if (block > 0) out << '\n';
            const Ring_type type = summary.ring_types().items[block];
            out << ring_type_name(type) << " (" << ring_size(type) << "-membered rings)"
                << std::endl;
        }
        for (const Conformation c : summary.classes(block)) {
            out << std::left << std::setw(14) << (std::string(conformation_label(c)) + ": ");
            out.flags(flags);
            out << summary.count(block, c) << " (" << summary.share(block, c) << "%)" << std::endl;
        }
        out << std::left << std::setw(14) << texts::total;
        out.flags(flags);
        out << summary.total(block) << std::endl;
    }
}
