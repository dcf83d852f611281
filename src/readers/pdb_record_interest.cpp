/*
 * Turns a filter's names into the words that may_match compares a record's field with. set picks
 * the columns, clear drops the earlier names, and add stores each name once trimmed and once for
 * each blank-padded position.
 */
#include "readers/pdb_record_interest.h"

void Pdb_record_interest::clear(std::size_t field_first, std::size_t field_width) {
    first = field_first;
    width = field_width;
    // Width 3 gives 0xFFFFFF; width 4 is set apart because shifting a 32-bit value by 32 is
    // undefined.
    field_mask = field_width >= 4 ? 0xFFFFFFFFu : (1u << (8 * field_width)) - 1;
    keys.clear();
    padded_keys.clear();
    filter = 0;
}

void Pdb_record_interest::add(std::string_view name) {
    // A name longer than the field, or holding whitespace at either end, is
    // what no trimmed field holds.
    if (name.empty() || name.size() > width) return;
    const std::uint64_t key = trimmed_key(name.data(), name.size());
    if (key >> 32 != name.size()) return;
    keys.push_back(key);
    // In a field of 4, "CA" gives three words: "CA  ", " CA " and "  CA".
    for (std::size_t lead = 0; lead + name.size() <= width; ++lead) {
        std::uint32_t padded = 0x20202020u & field_mask;
        for (std::size_t i = 0; i < name.size(); ++i) {
            padded &= ~(0xFFu << (8 * (lead + i)));
            padded |= std::uint32_t{static_cast<unsigned char>(name[i])} << (8 * (lead + i));
        }
        padded_keys.push_back(padded);
        filter |= std::uint64_t{1} << filter_bit(padded);
    }
}

void Pdb_record_interest::set(const Record_filter& filter) {
    if (filter.field == Record_filter::Field::atom_name) {
        clear(12, 4);
    } else {
        clear(17, 3);
    }
    for (const std::string& name : filter.names) add(name);
}
