#include "report/machine_report.h"
#include "report/report.h"
#include "report/text_report.h"

std::unique_ptr<Report> make_report(const Analysis_settings& analysis,
                                    const Report_settings& settings, std::ostream& out,
                                    std::ostream& err) {
    switch (settings.format) {
        case Format::tsv:
            return std::make_unique<Tsv_report>(analysis, settings, out, err);
        case Format::json:
            return std::make_unique<Json_report>(analysis, settings, out, err);
        case Format::text:
            break;
    }
    return std::make_unique<Text_report>(analysis, settings, out, err);
}
