#ifndef RINGCONF_REPORT_SUMMARY_COUNTS_H
#define RINGCONF_REPORT_SUMMARY_COUNTS_H

#include <array>
#include <cstdint>

#include "model/analysis_settings.h"
#include "model/conformation.h"
#include "model/file_outcome.h"
#include "report/report.h"

// How many rings each conformation was given, by the report's method, in
// one block per reported ring type (reported_ring_types: one, or with every
// ring size the five-rings' and the six-rings').
class Summary_counts {
public:
    Summary_counts(const Analysis_settings& analysis, Method method_)
        : types(reported_ring_types(analysis)), every_size(analysis.every_size), method(method_) {}

    void add(const Ring_result& ring) {
        Block& block = blocks[every_size && ring.size == 6 ? 1 : 0];
        ++block.counts[static_cast<std::size_t>(reported_class(ring, method))];
        ++block.rings;
    }
    void add(const File_outcome& outcome) {
        for (const Ring_result& ring : outcome.rings) {
            if (ring.status == Ring_status::ok) add(ring);
        }
    }

    // The blocks: block k counts the rings labelled by ring_types()[k].
    const Reported_ring_types& ring_types() const { return types; }
    std::uint64_t count(std::size_t block, Conformation c) const {
        return blocks[block].counts[static_cast<std::size_t>(c)];
    }
    std::uint64_t total(std::size_t block) const { return blocks[block].rings; }
    std::uint64_t total() const { return blocks[0].rings + blocks[1].rings; }
    // The share of the block's rings in percent, computed in single
    // precision as the text summary prints it; 0 for an empty block.
    double share(std::size_t block, Conformation c) const {
        if (total(block) == 0) return 0.0;
        return static_cast<double>(static_cast<float>(count(block, c)) /
                                   static_cast<float>(total(block)) * 100.0f);
    }
    // The classes the summary lists for a block, in order.
    Conformation_set classes(std::size_t block) const {
        return summary_classes(types.items[block], method);
    }

private:
    struct Block {
        std::array<std::uint64_t, conformation_count> counts{};
        std::uint64_t rings = 0;
    };
    Reported_ring_types types;
    bool every_size;
    Method method;
    std::array<Block, 2> blocks{};
};

#endif
