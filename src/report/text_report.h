#ifndef RINGCONF_REPORT_TEXT_REPORT_H
#define RINGCONF_REPORT_TEXT_REPORT_H

#include <ostream>
#include <string>
#include <vector>

#include "model/conformation.h"
#include "model/file_outcome.h"
#include "model/ring_type.h"
#include "report/report.h"
#include "report/summary_counts.h"

// The plain-text report: each file's messages as the file is finished (its
// record messages and the omitted line on `out`, the others on `err`), then
// the list of files and conformations and the summary. Keeps per kept file
// only the text of its list line.
class Text_report : public Report {
public:
    Text_report(const Analysis_settings& analysis, const Report_settings& settings,
                std::ostream& out, std::ostream& err);

    // The outcome of one input-list line, in input-list order.
    void add_file(const std::string& path, const File_outcome& outcome) override;
    // The list and the summary.
    void finish() override;

private:
    void write_diagnostic(const std::string& path, const Diagnostic& diagnostic);
    void add_residues_file(const std::string& path, const File_outcome& outcome);
    // Counts the ring and keeps its list line. In every-residue mode the
    // line names the ring's residue (`residues_of`, the ring's file), and
    // with detection its atoms; else `residues_of` is null.
    void add_list_line(const std::string& path, const Ring_result& ring,
                       const File_outcome* residues_of);
    void write_summary();

    std::ostream& out;
    std::ostream& err;
    Analysis_settings analysis;
    Report_settings settings;
    // The list lines, each ended by '\n', in pieces of bounded size so that
    // a long list never needs one large block.
    std::vector<std::string> list;
    Summary_counts summary;
};

// The file name the list shows: the path after its last '/'.
std::string_view file_name_of(const std::string& path);

#endif
