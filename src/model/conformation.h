#ifndef RINGCONF_MODEL_CONFORMATION_H
#define RINGCONF_MODEL_CONFORMATION_H

#include <cstddef>
#include <cstdint>
#include <string_view>

// Every conformation a ring can be given, of all ring types. Each ring type
// uses a fixed subset (see ring_type.h).
enum class Conformation : std::uint8_t {
    unanalysed,
    undefined,
    flat,
    chair,
    twisted_boat,
    half_chair,
    boat,
    envelope,
    twist,
};

constexpr std::size_t conformation_count = 9;

// The name the reports print, exactly (typos included: scripts parse them).
constexpr std::string_view conformation_label(Conformation c) {
    switch (c) {
        case Conformation::unanalysed: return "UNANALYSED";
        case Conformation::undefined: return "UNDEFINIED";
        case Conformation::flat: return "FLAT";
        case Conformation::chair: return "CHAIR";
        case Conformation::twisted_boat: return "TWISTED BOAT";
        case Conformation::half_chair: return "HALF CHAIR";
        case Conformation::boat: return "BOAT";
        case Conformation::envelope: return "ENVELOPE";
        case Conformation::twist: return "TWIST";
    }
    return "";
}

// The conformation whose label is the text; undefined for any other text.
constexpr Conformation conformation_of_label(std::string_view label) {
    for (std::size_t i = 0; i < conformation_count; ++i) {
        const Conformation c = static_cast<Conformation>(i);
        if (conformation_label(c) == label) return c;
    }
    return Conformation::undefined;
}

#endif
