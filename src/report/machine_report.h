#ifndef RINGCONF_REPORT_MACHINE_REPORT_H
#define RINGCONF_REPORT_MACHINE_REPORT_H

#include <ostream>
#include <string>
#include <vector>

#include "report/report.h"
#include "report/result_rows.h"
#include "report/summary_counts.h"

// What the TSV and JSON reports share: standard output holds only the
// table or document; every message goes to standard error, naming the file.
class Machine_report : public Report {
public:
    Machine_report(const Analysis_settings& analysis, const Report_settings& settings,
                   std::ostream& out, std::ostream& err);

    void add_file(const std::string& path, const File_outcome& outcome) final;
    void finish() final;

protected:
    virtual void begin() = 0;
    virtual void write_row(const Result_row& row) = 0;
    virtual void end(const Summary_counts& summary) = 0;

    Analysis_settings analysis;
    Report_settings settings;
    std::ostream& out;

private:
    std::ostream& err;
    Summary_counts summary;
    bool begun = false;
};

// Tab-separated values: a header line, then one line per row; with only the
// summary asked for, the summary table instead.
class Tsv_report : public Machine_report {
public:
    using Machine_report::Machine_report;

private:
    void begin() override;
    void write_row(const Result_row& row) override;
    void end(const Summary_counts& summary) override;
};

// One JSON document, written as the run goes.
class Json_report : public Machine_report {
public:
    using Machine_report::Machine_report;

private:
    void begin() override;
    void write_row(const Result_row& row) override;
    void end(const Summary_counts& summary) override;

    bool first_row = true;
};

// The program's version, as --version and the JSON document give it.
const char* program_version();

#endif
