#ifndef RINGCONF_READERS_MMCIF_ROW_INTEREST_H
#define RINGCONF_READERS_MMCIF_ROW_INTEREST_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/name_table.h"
#include "model/text.h"

// Which `_atom_site` rows a consumer needs in full: those whose (trimmed)
// atom name one of a ligand's first ring positions accepts, or whose
// (trimmed) residue name a name table lists. An mmCIF parser told of an
// interest passes over the other rows after checking that their
// coordinates read, so a consumer that ignores every row outside the
// interest sees no difference but the cost.
class Mmcif_row_interest {
public:
    // The rows whose atom name one of the first `ring_size` positions of
    // `names` accepts; no row when `names` is null.
    void set_atom_names(const Ring_names* names_, std::size_t ring_size_) {
        by_atom = true;
        ring = names_;
        size = ring_size_;
        table = nullptr;
    }
    // The rows whose residue name the table lists. The table must outlive
    // the interest's use and not change meanwhile.
    void set_residue_names(const Name_table& table_) {
        by_atom = false;
        ring = nullptr;
        table = &table_;
        short_keys.clear();
        filter[0] = filter[1] = filter[2] = filter[3] = 0;
        table_.for_each_ligand([this](std::string_view name) {
            if (name.size() > short_name) return;
            const std::uint64_t key = pack(name);
            short_keys.push_back(key);
            filter[filter_bit(key) >> 6] |= std::uint64_t{1} << (filter_bit(key) & 63);
        });
        std::sort(short_keys.begin(), short_keys.end());
    }

    bool wanted(std::string_view residue_name, std::string_view atom_name) const {
        return by_atom ? wanted_atom_name(atom_name) : wanted_residue_name(residue_name);
    }

    // What wanted() looks at: the atom name (true) or the residue name.
    bool by_atom_name() const { return by_atom; }
    // Whether no row at all is wanted.
    bool wants_no_row() const { return by_atom && ring == nullptr; }
    // wanted() for an interest by atom names, or by residue names.
    bool wanted_atom_name(std::string_view atom_name) const {
        if (ring == nullptr) return false;
        const int position = ring->position_of(strip_view(atom_name));
        return position >= 0 && static_cast<std::size_t>(position) < size;
    }
    bool wanted_residue_name(std::string_view residue_name) const {
        if (table == nullptr) return false;
        const std::string_view name = strip_view(residue_name);
        if (name.size() > short_name) return table->find(name) != nullptr;
        return wanted_short_residue_key(pack(name));
    }
    // wanted_atom_name or wanted_residue_name (as by_atom_name() tells) of
    // a name of one to eight bytes that stand in the low bytes of `word`
    // (the bytes above them are any).
    bool wanted_in_word(std::string_view name, std::uint64_t word) const {
        const std::size_t length = name.size();
        if (is_c_space(name[0]) || is_c_space(name[length - 1])) {
            return by_atom ? wanted_atom_name(name) : wanted_residue_name(name);
        }
        const std::uint64_t bytes =
            length == 8 ? word : word & ((std::uint64_t{1} << (8 * length)) - 1);
        if (by_atom) {
            if (ring == nullptr) return false;
            const int position = ring->position_of_packed(bytes, length);
            return position >= 0 && static_cast<std::size_t>(position) < size;
        }
        if (table == nullptr) return false;
        if (length > short_name) return table->find(name) != nullptr;
        return wanted_short_residue_key(bytes | std::uint64_t{length} << 56);
    }

private:
    static constexpr std::size_t short_name = 7;
    // Names of up to seven bytes, as the table's short ones: one word.
    bool wanted_short_residue_key(std::uint64_t key) const {
        const unsigned bit = filter_bit(key);
        if (((filter[bit >> 6] >> (bit & 63)) & 1) == 0) return false;
        return std::binary_search(short_keys.begin(), short_keys.end(), key);
    }
    // A name of up to seven bytes as one word: its bytes from the lowest
    // up, its length in the highest byte.
    static std::uint64_t pack(std::string_view name) {
        std::uint64_t key = std::uint64_t{name.size()} << 56;
        for (std::size_t i = 0; i < name.size(); ++i) {
            key |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
        }
        return key;
    }
    static unsigned filter_bit(std::uint64_t key) {
        return static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 56);
    }

    bool by_atom = true;
    const Ring_names* ring = nullptr;
    std::size_t size = 0;
    const Name_table* table = nullptr;
    // The table's names of up to short_name bytes, packed and sorted, and a
    // bit per hash of them: most rows' names meet a clear bit.
    std::vector<std::uint64_t> short_keys;
    std::uint64_t filter[4] = {0, 0, 0, 0};
};

#endif
