#include "model/name_table.h"

void Ring_names::add_variant(const std::vector<std::string_view>& names) {
    if (accepted.size() < names.size()) accepted.resize(names.size());
    for (std::size_t p = 0; p < names.size(); ++p) accepted[p].emplace_back(names[p]);
    rebuild_keys();
}

void Ring_names::rebuild_keys() {
    short_keys.clear();
    long_keys.clear();
    filter.clear();
    for (std::size_t p = 0; p < accepted.size(); ++p) {
        const int position = static_cast<int>(p);
        for (const std::string& name : accepted[p]) {
            if (name.size() <= short_name) {
                const std::uint64_t key = pack_name(name);
                short_keys.push_back({key, name.size(), position});
                filter.add(key);
            } else {
                long_keys.push_back({name, position});
            }
        }
    }
}

void Name_table::add_variant(std::string_view ligand, const std::vector<std::string_view>& names) {
    auto entry = ligands.find(ligand);
    if (entry == ligands.end()) entry = ligands.emplace(std::string(ligand), Ring_names()).first;
    entry->second.add_variant(names);
}
