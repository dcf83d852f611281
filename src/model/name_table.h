#ifndef RINGCONF_MODEL_NAME_TABLE_H
#define RINGCONF_MODEL_NAME_TABLE_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/packed_name.h"

// The atom names one ligand accepts at each ring position, compiled for
// matching the name of every record of a file.
class Ring_names {
public:
    Ring_names() = default;

    // Adds one naming variant: names[k] is accepted at position k.
    void add_variant(const std::vector<std::string_view>& names);

    // Ring positions (the number of names of a variant).
    std::size_t size() const { return accepted.size(); }
    // The names accepted at a position, in the order of the name list.
    const std::vector<std::string>& at(std::size_t position) const { return accepted[position]; }

    // The lowest position that accepts the (trimmed) atom name, or -1.
    int position_of(std::string_view name) const {
        if (name.size() <= short_name) return position_of_packed(pack_name(name), name.size());
        for (const Long_key& entry : long_keys) {
            if (entry.name == name) return entry.position;
        }
        return -1;
    }

    // Names of up to eight bytes are compared as one word.
    static constexpr std::size_t short_name = 8;
    // position_of for a name of `length` bytes, at most short_name, given
    // as one word: its bytes from the lowest up, 0 above them.
    int position_of_packed(std::uint64_t key, std::size_t length) const {
        if (!filter.may_hold(key)) return -1;
        for (const Short_key& entry : short_keys) {
            if (entry.key == key && entry.length == length) return entry.position;
        }
        return -1;
    }

private:
    void rebuild_keys();

    struct Short_key {
        std::uint64_t key;
        std::size_t length;
        int position;
    };
    struct Long_key {
        std::string name;
        int position;
    };
    std::vector<std::vector<std::string>> accepted;
    // In position order, so the first match is the lowest position.
    std::vector<Short_key> short_keys;
    std::vector<Long_key> long_keys;
    // The short keys' filter: most records' names are passed over with one
    // test.
    Packed_name_filter filter;
};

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
