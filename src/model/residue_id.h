#ifndef RINGCONF_MODEL_RESIDUE_ID_H
#define RINGCONF_MODEL_RESIDUE_ID_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A one-character code of the file (insertion code, alternate location),
// kept in place: both formats define them as single characters, and a
// whole entry's tens of thousands of results hold two each. Longer texts
// keep their first seven characters.
class Short_code {
public:
    void assign(std::string_view text) {
        length = static_cast<std::uint8_t>(text.size() < letters.size() ? text.size()
                                                                          : letters.size());
        text.copy(letters.data(), length);
    }
    void assign(std::size_t count, char letter) { assign(std::string_view(&letter, count > 0)); }
    std::string_view view() const { return std::string_view(letters.data(), length); }

private:
    std::array<char, 7> letters{};
    std::uint8_t length = 0;
};

// Where a ring comes from: the residue of its first ring atom. The texts
// are as they stand in the file.
struct Residue_id {
    std::string residue_name;
    std::string chain;
    Short_code insertion_code;
    Short_code alt_location;
    std::int32_t residue_number = 0;
    std::int32_t model = 1;
};

#endif
