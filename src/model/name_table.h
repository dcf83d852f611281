#ifndef RINGCONF_MODEL_NAME_TABLE_H
#define RINGCONF_MODEL_NAME_TABLE_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
        if (name.size() <= short_name) return position_of_packed(pack(name), name.size());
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
        if (!filter_holds(key)) return -1;
        for (const Short_key& entry : short_keys) {
            if (entry.key == key && entry.length == length) return entry.position;
        }
        return -1;
    }

private:
    static std::uint64_t pack(std::string_view name) {
        std::uint64_t key = 0;
        for (std::size_t i = 0; i < name.size(); ++i) {
            key |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
        }
        return key;
    }
    static unsigned hash(std::uint64_t key) {
        return static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 56);
    }
    bool filter_holds(std::uint64_t key) const {
        const unsigned h = hash(key);
        return (filter[h >> 6] >> (h & 63)) & 1;
    }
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
    // A bit per hash of the short keys: most records' names hash to a bit
    // no key set and are passed over with one test.
    std::uint64_t filter[4] = {0, 0, 0, 0};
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
