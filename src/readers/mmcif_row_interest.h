#ifndef RINGCONF_READERS_MMCIF_ROW_INTEREST_H
#define RINGCONF_READERS_MMCIF_ROW_INTEREST_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/packed_name.h"
#include "model/text.h"
#include "readers/record_filter.h"

// The mmCIF form of a record filter, which the structure reader makes from
// it: the `_atom_site` rows whose (trimmed) atom name, or residue name, is
// one of the filter's names. An mmCIF parser told of an interest passes
// over the other rows after checking that their coordinates read.
class Mmcif_row_interest {
public:
    // No row until set() is called.
    Mmcif_row_interest() = default;

    // The rows the filter names.
    void set(const Record_filter& filter) {
        by_atom = filter.field == Record_filter::Field::atom_name;
        any_name = !filter.names.empty();
        short_keys.clear();
        long_names.clear();
        keys_filter.clear();
        for (const std::string& name : filter.names) {
            if (name.size() > short_name) {
                long_names.push_back(name);
                continue;
            }
            const std::uint64_t key = pack_name(name);
            short_keys.emplace_back(key, name.size());
            keys_filter.add(key);
        }
        std::sort(short_keys.begin(), short_keys.end());
    }

    bool wanted(std::string_view residue_name, std::string_view atom_name) const {
        return wanted_name_of_row(by_atom ? atom_name : residue_name);
    }

    // What wanted() looks at: the atom name (true) or the residue name.
    bool by_atom_name() const { return by_atom; }
    // Whether no row at all is wanted.
    bool wants_no_row() const { return by_atom && !any_name; }
    // wanted() of the row's name that by_atom_name() tells.
    bool wanted_name_of_row(std::string_view name) const { return wanted_name(strip_view(name)); }
    // The same of a name of one to eight bytes that stand in the low bytes of `word`
    // (the bytes above them are any).
    bool wanted_in_word(std::string_view name, std::uint64_t word) const {
        const std::size_t length = name.size();
        if (is_c_space(name[0]) || is_c_space(name[length - 1]))
            return wanted_name(strip_view(name));
        const std::uint64_t bytes =
            length == 8 ? word : word & ((std::uint64_t{1} << (8 * length)) - 1);
        return wanted_short(bytes, length);
    }

private:
    // Names of up to eight bytes are compared as one word.
    static constexpr std::size_t short_name = 8;

    bool wanted_name(std::string_view name) const {
        if (name.size() <= short_name) return wanted_short(pack_name(name), name.size());
        return std::find(long_names.begin(), long_names.end(), name) != long_names.end();
    }
    bool wanted_short(std::uint64_t key, std::size_t length) const {
        if (!keys_filter.may_hold(key)) return false;
        return std::binary_search(short_keys.begin(), short_keys.end(),
                                  std::make_pair(key, length));
    }

    bool by_atom = true;
    bool any_name = false;
    // The names of up to short_name bytes, packed with their lengths and
    // sorted, and their filter: most rows' names meet a clear bit.
    std::vector<std::pair<std::uint64_t, std::size_t>> short_keys;
    std::vector<std::string> long_names;
    Packed_name_filter keys_filter;
};

#endif
