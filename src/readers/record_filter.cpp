/*
 * Collects a filter's names from the first ring positions of a name list or from a table's
 * ligands; a name accepted at two positions is stored twice, which changes no match.
 */
#include "readers/record_filter.h"

Record_filter atom_name_filter(const Ring_names* names, std::size_t ring_size) {
    Record_filter filter{Record_filter::Field::atom_name, {}};
    if (names == nullptr) return filter;
    for (std::size_t p = 0; p < ring_size && p < names->size(); ++p) {
        for (const std::string& name : names->at(p)) filter.names.push_back(name);
    }
    return filter;
}

Record_filter residue_name_filter(const Name_table& table) {
    Record_filter filter{Record_filter::Field::residue_name, {}};
    table.for_each_ligand([&](std::string_view ligand) { filter.names.emplace_back(ligand); });
    return filter;
}
