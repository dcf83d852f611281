#ifndef RINGCONF_REPORT_SUMMARY_COUNTS_H
#define RINGCONF_REPORT_SUMMARY_COUNTS_H

#include <array>
#include <cstdint>

#include "model/conformation.h"
#include "model/file_outcome.h"
#include "report/report.h"

// How many rings each conformation was given, by the report's method.
class Summary_counts {
public:
    explicit Summary_counts(Method method_) : method(method_) {}

    void add(const File_outcome& outcome) {
        for (const Ring_result& ring : outcome.rings) {
            if (ring.status != Ring_status::ok) continue;
            ++counts[static_cast<std::size_t>(reported_class(ring, method))];
            ++rings;
        }
    }
    std::uint64_t count(Conformation c) const { return counts[static_cast<std::size_t>(c)]; }
    std::uint64_t total() const { return rings; }
    // The share of all rings in percent, computed in single precision as
    // the text summary prints it.
    double share(Conformation c) const {
        return static_cast<double>(static_cast<float>(count(c)) / static_cast<float>(rings) *
                                   100.0f);
    }

private:
    Method method;
    std::array<std::uint64_t, conformation_count> counts{};
    std::uint64_t rings = 0;
};

#endif
