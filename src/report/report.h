#ifndef RINGCONF_REPORT_REPORT_H
#define RINGCONF_REPORT_REPORT_H

#include <memory>
#include <ostream>
#include <string>

#include "model/analysis_settings.h"
#include "model/file_outcome.h"
#include "model/ring_type.h"

// How the report is written.
enum class Format { text, tsv, json };
// Which classification the text report lists and every summary counts:
// the tool's own rules, or the coarse classes of the Cremer-Pople
// descriptors.
enum class Method { rules, cremer_pople };

// How the report is written; what was analysed comes with the analysis
// settings (with every residue, every message names the file and the
// residue, where there is one, and goes to standard error; with detection
// the list shows each ring's atoms).
struct Report_settings {
    Format format = Format::text;
    Method method = Method::rules;
    bool show_list = true;
    bool show_summary = true;
};

// The one owner of a run's output about structure files: told each input
// list line's outcome in input-list order, it writes what belongs to it as
// soon as it can; finish writes what comes after the last file.
class Report {
public:
    virtual ~Report() = default;
    virtual void add_file(const std::string& path, const File_outcome& outcome) = 0;
    virtual void finish() = 0;
};

std::unique_ptr<Report> make_report(const Analysis_settings& analysis,
                                    const Report_settings& settings, std::ostream& out,
                                    std::ostream& err);

// The conformation a ring is counted and listed under by the method.
inline Conformation reported_class(const Ring_result& ring, Method method) {
    return method == Method::rules ? ring.conformation : ring.descriptor_class;
}

// The conformations the summary lists, in order.
inline Conformation_set summary_classes(Ring_type type, Method method) {
    return method == Method::rules ? conformations_of(type) : descriptor_classes_of(type);
}

#endif
