#ifndef RINGCONF_READERS_RECORD_FILTER_H
#define RINGCONF_READERS_RECORD_FILTER_H

#include <cstddef>
#include <string>
#include <vector>

#include "model/name_table.h"

// Which records (PDB atom records, mmCIF `_atom_site` rows) a consumer
// needs to see, as plain data: those whose trimmed name in one field is one
// of a set of names. Given to the structure reader, which passes over the
// other records after checking that they read, so a consumer that ignores
// every record outside the filter sees no difference but the cost.
struct Record_filter {
    enum class Field { atom_name, residue_name };
    Field field = Field::atom_name;
    // The names, trimmed as strip_view trims and compared exactly; no name:
    // no record.
    std::vector<std::string> names;

    bool operator==(const Record_filter& other) const {
        return field == other.field && names == other.names;
    }
};

// The records whose atom name one of the first `ring_size` positions of
// `names` accepts; no record when `names` is null.
Record_filter atom_name_filter(const Ring_names* names, std::size_t ring_size);
// The records whose residue name the table lists.
Record_filter residue_name_filter(const Name_table& table);

#endif
