#include "model/name_table.h"

#include <algorithm>

namespace {

constexpr std::size_t scanned_keys = 32;

}  // namespace

void Ring_names::add_variant(const std::vector<std::string_view>& names) {
    if (accepted.size() < names.size()) accepted.resize(names.size());
    for (std::size_t p = 0; p < names.size() && p < 32; ++p) {
        const std::string_view name = names[p];
        const std::uint32_t bit = std::uint32_t{1} << p;
        const int position = static_cast<int>(p);
        // The positions that accepted the name so far; where they stand.
        std::uint32_t* positions;
        int* lowest;
        if (name.size() <= short_name) {
            const std::uint64_t key = pack_name(name);
            std::size_t found = find_short(key, name.size());
            if (found == npos) {
                found = short_keys.size();
                short_keys.push_back({key, static_cast<std::uint32_t>(name.size()), 0, position});
                filter.add(key);
                index_short_key(static_cast<std::uint32_t>(found));
            }
            positions = &short_keys[found].positions;
            lowest = &short_keys[found].position;
        } else {
            const auto entry =
                long_index.try_emplace(std::string(name), static_cast<std::uint32_t>(long_keys.size()));
            if (entry.second) long_keys.push_back({std::string(name), 0, position});
            positions = &long_keys[entry.first->second].positions;
            lowest = &long_keys[entry.first->second].position;
        }
        if ((*positions & bit) != 0) continue;
        *positions |= bit;
        *lowest = std::min(*lowest, position);
        accepted[p].emplace_back(name);
    }
}

int Ring_names::position_of_long(std::string_view name) const {
    if (long_keys.size() > scanned_keys) {
        const auto entry = long_index.find(std::string(name));
        return entry == long_index.end() ? -1 : long_keys[entry->second].position;
    }
    for (const Long_key& entry : long_keys) {
        if (entry.name == name) return entry.position;
    }
    return -1;
}

void Ring_names::index_short_key(std::uint32_t index) {
    if (short_keys.size() <= scanned_keys) return;
    if (2 * short_keys.size() > short_slots.size()) {
        // Twice the slots; every key placed again.
        short_slots.assign(std::max<std::size_t>(4 * scanned_keys, 2 * short_slots.size()), 0);
        const std::size_t mask = short_slots.size() - 1;
        for (std::uint32_t k = 0; k < short_keys.size(); ++k) {
            std::size_t slot = slot_of(short_keys[k].key, mask);
            while (short_slots[slot] != 0) slot = (slot + 1) & mask;
            short_slots[slot] = k + 1;
        }
        return;
    }
    const std::size_t mask = short_slots.size() - 1;
    std::size_t slot = slot_of(short_keys[index].key, mask);
    while (short_slots[slot] != 0) slot = (slot + 1) & mask;
    short_slots[slot] = index + 1;
}

void Name_table::add_variant(std::string_view ligand, const std::vector<std::string_view>& names) {
    auto entry = ligands.find(ligand);
    if (entry == ligands.end()) entry = ligands.emplace(std::string(ligand), Ring_names()).first;
    entry->second.add_variant(names);
}
