// The fixed tables of conformations: one value per conformation of every
// ring type, and per ring type the summary's rows.

#include "model/ring_type.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

const Ring_type all_types[] = {Ring_type::cyclohexane, Ring_type::cyclopentane,
                               Ring_type::benzene};

TEST(RingType, SummaryTablesListTheirLabelsInByteOrder) {
    for (const Ring_type type : all_types) {
        SCOPED_TRACE(std::string(ring_type_name(type)));
        const Conformation_set set = conformations_of(type);
        ASSERT_GE(set.count, 3u);
        for (std::size_t i = 1; i < set.count; ++i) {
            EXPECT_LT(conformation_label(set.items[i - 1]), conformation_label(set.items[i]));
        }
        // Every ring type can report a ring it could not classify, and FLAT.
        const std::set<Conformation> listed(set.begin(), set.end());
        EXPECT_EQ(listed.count(Conformation::unanalysed), 1u);
        EXPECT_EQ(listed.count(Conformation::undefined), 1u);
        EXPECT_EQ(listed.count(Conformation::flat), 1u);
    }
}

TEST(RingType, EveryConformationIsItsOwnValueWithItsOwnLabel) {
    // Conformations of different ring types no longer share codes.
    EXPECT_NE(Conformation::chair, Conformation::envelope);
    EXPECT_NE(Conformation::twisted_boat, Conformation::twist);
    // The report counts by value into conformation_count slots.
    std::set<std::string_view> labels;
    for (std::size_t v = 0; v < conformation_count; ++v) {
        const std::string_view label = conformation_label(static_cast<Conformation>(v));
        EXPECT_FALSE(label.empty()) << v;
        labels.insert(label);
    }
    EXPECT_EQ(labels.size(), conformation_count);
    for (const Ring_type type : all_types) {
        for (const Conformation c : conformations_of(type)) {
            EXPECT_LT(static_cast<std::size_t>(c), conformation_count);
        }
    }
}

}  // namespace
