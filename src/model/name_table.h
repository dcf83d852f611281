#ifndef RINGCONF_MODEL_NAME_TABLE_H
#define RINGCONF_MODEL_NAME_TABLE_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/packed_name.h"

// The atom names one ligand accepts at each ring position, compiled for
// matching the name of every record of a file.
class Ring_names {
public:
    Ring_names() = default;

    // Adds one naming variant: names[k] is accepted at position k. Takes a
    // time that does not grow with the variants already added.
    void add_variant(const std::vector<std::string_view>& names);

    // Ring positions (the number of names of a variant).
    std::size_t size() const { return accepted.size(); }
    // The names accepted at a position, each once, in the order of the
    // name list.
    const std::vector<std::string>& at(std::size_t position) const { return accepted[position]; }

    // The lowest position that accepts the (trimmed) atom name, or -1.
    int position_of(std::string_view name) const {
        if (name.size() <= short_name) return position_of_packed(pack_name(name), name.size());
        return position_of_long(name);
    }

    // Names of up to eight bytes are compared as one word.
    static constexpr std::size_t short_name = 8;
    // position_of for a name of `length` bytes, at most short_name, given
    // as one word: its bytes from the lowest up, 0 above them.
    int position_of_packed(std::uint64_t key, std::size_t length) const {
        if (!filter.may_hold(key)) return -1;
        const std::size_t found = find_short(key, length);
        return found == npos ? -1 : short_keys[found].position;
    }

private:
    static std::size_t slot_of(std::uint64_t key, std::size_t mask) {
        return static_cast<std::size_t>((key * 0xC2B2AE3D27D4EB4Full) >> 32) & mask;
    }
    void index_short_key(std::uint32_t index);
    int position_of_long(std::string_view name) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // The index of the short key, or npos.
    std::size_t find_short(std::uint64_t key, std::size_t length) const {
        if (short_slots.empty()) {
            for (std::size_t k = 0; k < short_keys.size(); ++k) {
                if (short_keys[k].key == key && short_keys[k].length == length) return k;
            }
            return npos;
        }
        const std::size_t mask = short_slots.size() - 1;
        for (std::size_t slot = slot_of(key, mask); short_slots[slot] != 0;
             slot = (slot + 1) & mask) {
            const std::size_t k = short_slots[slot] - 1;
            if (short_keys[k].key == key && short_keys[k].length == length) return k;
        }
        return npos;
    }

    // One per name: the lowest position that accepts it, and all of them
    // (bits).
    struct Short_key {
        std::uint64_t key;
        std::uint32_t length;
        std::uint32_t positions;
        int position;
    };
    struct Long_key {
        std::string name;
        std::uint32_t positions;
        int position;
    };
    std::vector<std::vector<std::string>> accepted;
    // Long names -> their key.
    std::unordered_map<std::string, std::uint32_t> long_index;
    std::vector<Short_key> short_keys;
    std::vector<Long_key> long_keys;
    // Past a few dozen short keys, an open-addressing index of them (key
    // index + 1; 0 is free).
    std::vector<std::uint32_t> short_slots;
    // The short keys' filter: most records' names are passed over with one
    // test.
    Packed_name_filter filter;
};

// Appends the names a ring position accepts, in name-list order, separated
// by '/' ("CD", or "C6/O5" for a position two naming variants fill
// differently); a name accepted twice is written once.
inline void append_position_names(std::string& out, const Ring_names& names,
                                  std::size_t position) {
    const std::vector<std::string>& accepted = names.at(position);
    for (std::size_t k = 0; k < accepted.size(); ++k) {
        bool earlier = false;
        for (std::size_t j = 0; j < k; ++j) earlier = earlier || accepted[j] == accepted[k];
        if (earlier) continue;
        if (k > 0) out.push_back('/');
        out.append(accepted[k]);
    }
}

// Ligand (residue) name -> its ring names, as the name list gives them.
class Name_table {
public:
    // Adds a variant for the ligand (the first word of a name-list line).
    void add_variant(std::string_view ligand, const std::vector<std::string_view>& names);
    // The ligand's names, or nullptr when the name list does not name it.
    // Names are compared exactly.
    const Ring_names* find(std::string_view ligand) const {
        const auto entry = ligands.find(ligand);
        return entry == ligands.end() ? nullptr : &entry->second;
    }
    bool empty() const { return ligands.empty(); }
    // Calls f(name) for each ligand name, in name order.
    template <typename F>
    void for_each_ligand(F f) const {
        for (const auto& entry : ligands) f(std::string_view(entry.first));
    }

private:
    std::map<std::string, Ring_names, std::less<>> ligands;
};

#endif
