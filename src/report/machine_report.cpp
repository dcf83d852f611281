#include "report/machine_report.h"

#include "report/file_messages.h"
#include "report/json_text.h"
#include "report/residue_label.h"
#include "report/texts.h"

#ifndef RINGCONF_VERSION
#define RINGCONF_VERSION "unknown"
#endif

const char* program_version() { return RINGCONF_VERSION; }

namespace {

std::string_view method_name(Method method) {
    return method == Method::rules ? "rules" : "cremer-pople";
}

// A TSV field: tab, line feed, carriage return and backslash escaped.
void write_tsv_field(std::ostream& out, const std::string& text) {
    for (const char c : text) {
        switch (c) {
            case '\t': out << "\\t"; break;
            case '\n': out << "\\n"; break;
            case '\r': out << "\\r"; break;
            case '\\': out << "\\\\"; break;
            default: out << c;
        }
    }
}

}  // namespace

Machine_report::Machine_report(const Analysis_settings& analysis_,
                               const Report_settings& settings_, std::ostream& out_,
                               std::ostream& err_)
    : analysis(analysis_),
      settings(settings_),
      out(out_),
      err(err_),
      summary(analysis_, settings_.method) {}

void Machine_report::add_file(const std::string& path, const File_outcome& outcome) {
    if (!begun) {
        begin();
        begun = true;
    }
    write_file_messages(err, path, outcome, analysis);
    summary.add(outcome);
    if (!settings.show_list) return;
    append_rows(path, outcome, analysis.detect, [this](const Result_row& row) { write_row(row); });
}

void Machine_report::finish() {
    if (!begun) begin();
    end(summary);
    out.flush();
}

void Tsv_report::begin() {
    if (!settings.show_list) {
        // With every ring size, each row says which block it counts in.
        out << "conformation\tcount\tpercent" << (analysis.every_size ? "\tsize\n" : "\n");
        return;
    }
    for (std::size_t c = 0; c < column_count; ++c) {
        if (c > 0) out << '\t';
        out << column_names[c];
    }
    out << '\n';
}

void Tsv_report::write_row(const Result_row& row) {
    for (std::size_t c = 0; c < column_count; ++c) {
        if (c > 0) out << '\t';
        write_tsv_field(out, row[c]);
    }
    out << '\n';
}

void Tsv_report::end(const Summary_counts& summary) {
    // A TSV stream holds one table: the summary only when it is all that
    // was asked for.
    if (settings.show_list) return;
    for (std::size_t block = 0; block < summary.ring_types().count; ++block) {
        const bool any = summary.total(block) > 0;
        std::string size;
        if (analysis.every_size) {
            size = "\t" + std::to_string(ring_size(summary.ring_types().items[block]));
        }
        for (const Conformation c : summary.classes(block)) {
            out << conformation_label(c) << '\t' << summary.count(block, c) << '\t';
            if (any) out << summary.share(block, c);
            out << size << '\n';
        }
        out << "TOTAL\t" << summary.total(block) << '\t';
        if (any) out << 100;
        out << size << '\n';
    }
}

void Json_report::begin() {
    out << "{\"ringconf\": ";
    write_json_string(out, program_version());
    out << ", \"ring_type\": ";
    if (analysis.every_size) {
        // Every ring size: the ring types whose rules label the rings.
        const char* separator = "[";
        for (const Ring_type type : reported_ring_types(analysis)) {
            out << separator;
            write_json_string(out, ring_type_name(type));
            separator = ", ";
        }
        out << ']';
    } else {
        write_json_string(out, ring_type_name(analysis.ring_type));
    }
    out << ", \"method\": ";
    write_json_string(out, method_name(settings.method));
    if (settings.show_list) out << ", \"results\": [";
}

void Json_report::write_row(const Result_row& row) {
    out << (first_row ? "\n  {" : ",\n  {");
    first_row = false;
    for (std::size_t c = 0; c < column_count; ++c) {
        if (c > 0) out << ", ";
        write_json_string(out, column_names[c]);
        out << ": ";
        const std::string& value = row[c];
        if (value.empty()) {
            out << "null";
        } else if (is_numeric(static_cast<Column>(c))) {
            out << value;
        } else {
            write_json_string(out, value);
        }
    }
    out << '}';
}

void Json_report::end(const Summary_counts& summary) {
    if (settings.show_list) out << (first_row ? "]" : "\n]");
    if (settings.show_summary) {
        // One block, or with every ring size one per ring type, by name.
        const auto write_block = [&](std::size_t block) {
            out << "{\"counts\": {";
            bool first = true;
            for (const Conformation c : summary.classes(block)) {
                if (!first) out << ", ";
                first = false;
                write_json_string(out, conformation_label(c));
                out << ": " << summary.count(block, c);
            }
            out << "}, \"total\": " << summary.total(block) << '}';
        };
        out << ", \"summary\": ";
        if (analysis.every_size) {
            out << '{';
            for (std::size_t block = 0; block < summary.ring_types().count; ++block) {
                write_json_string(out, ring_type_name(summary.ring_types().items[block]));
                out << ": ";
                write_block(block);
                out << ", ";
            }
            out << "\"total\": " << summary.total() << '}';
        } else {
            write_block(0);
        }
    }
    out << "}\n";
}
