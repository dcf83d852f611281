#include "analysers/ring_numbering.h"

namespace {

// A ring atom name read as element letter, locant and prime.
struct Locant_name {
    char element = '\0';
    unsigned locant = 0;
    bool primed = false;
};

// C<k> or O<k>, optionally followed by ' or *; false for any other name.
bool read_name(std::string_view name, Locant_name& out) {
    if (name.size() < 2 || (name[0] != 'C' && name[0] != 'O')) return false;
    out.element = name[0];
    std::size_t i = 1;
    if (name[i] < '1' || name[i] > '9') return false;
    unsigned locant = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') {
        locant = locant * 10 + static_cast<unsigned>(name[i] - '0');
        if (locant > 99) return false;
        ++i;
    }
    out.locant = locant;
    out.primed = false;
    if (i == name.size()) return true;
    if (i + 1 == name.size() && (name[i] == '\'' || name[i] == '*')) {
        out.primed = true;
        return true;
    }
    return false;
}

}  // namespace

Field_numbering field_numbering(const std::string_view* names, std::size_t count) {
    Field_numbering positional;
    for (std::size_t k = 0; k < positional.carbon_first.size(); ++k) {
        positional.carbon_first[k] = static_cast<std::uint8_t>(k);
    }
    if (names == nullptr || (count != 5 && count != 6)) return positional;

    Locant_name read[6];
    std::size_t oxygen = count;
    std::size_t primed = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (!read_name(names[k], read[k])) return positional;
        if (read[k].primed) ++primed;
        if (read[k].element == 'O') {
            if (oxygen != count) return positional;
            oxygen = k;
        }
    }
    if (oxygen == count || (primed != 0 && primed != count)) return positional;

    // The carbons from the oxygen's neighbour on, one way round or the other,
    // must count up one by one.
    for (const std::size_t step : {std::size_t{1}, count - 1}) {
        Field_numbering result;
        std::size_t at = (oxygen + step) % count;
        const unsigned first = read[at].locant;
        bool counts_up = true;
        for (std::size_t k = 0; k + 1 < count; ++k, at = (at + step) % count) {
            if (read[at].locant != first + k) counts_up = false;
            result.carbon_first[k] = static_cast<std::uint8_t>(at);
        }
        if (!counts_up) continue;
        result.carbon_first[count - 1] = static_cast<std::uint8_t>(oxygen);
        for (std::size_t k = count; k < result.carbon_first.size(); ++k) {
            result.carbon_first[k] = static_cast<std::uint8_t>(k);
        }
        result.first_locant = static_cast<std::uint8_t>(first);
        if (primed == 0) {
            result.numbering = Numbering::carbohydrate;
            return result;
        }
        if (count == 5 && first == 1 && read[oxygen].locant == 4) {
            result.numbering = Numbering::nucleotide;
            return result;
        }
        return positional;
    }
    return positional;
}
