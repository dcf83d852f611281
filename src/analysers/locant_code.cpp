#include "analysers/locant_code.h"

Ring_code locant_code(std::string_view positional_code, std::size_t ring_size,
                      unsigned first_locant) {
    if (positional_code == "planar") return Ring_code(positional_code);
    Ring_code code;
    for (const char c : positional_code) {
        if (c < '1' || c > '9') {
            code.push_back(c);
            continue;
        }
        const unsigned position = static_cast<unsigned>(c - '0');
        if (position == ring_size) {
            code.push_back('O');
            continue;
        }
        const unsigned locant = first_locant + position - 1;
        if (locant >= 10) code.push_back(static_cast<char>('0' + locant / 10 % 10));
        code.push_back(static_cast<char>('0' + locant % 10));
    }
    return code;
}
