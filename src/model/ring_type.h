#ifndef RINGCONF_MODEL_RING_TYPE_H
#define RINGCONF_MODEL_RING_TYPE_H

#include <array>
#include <cstddef>
#include <string_view>

#include "model/conformation.h"

// The kind of ring a run analyses; chosen on the command line.
enum class Ring_type { cyclohexane, cyclopentane, benzene };

// Ring atoms of the ring type: the number of atom names of a name-list line.
constexpr std::size_t ring_size(Ring_type type) {
    return type == Ring_type::cyclopentane ? 5 : 6;
}

constexpr std::string_view ring_type_name(Ring_type type) {
    switch (type) {
        case Ring_type::cyclohexane: return "cyclohexane";
        case Ring_type::cyclopentane: return "cyclopentane";
        case Ring_type::benzene: return "benzene";
    }
    return "";
}

// The conformations a ring type can report, in the order of the summary
// (byte-wise order of their names, UNANALYSED and UNDEFINIED included).
struct Conformation_set {
    std::array<Conformation, 8> items;
    std::size_t count;

    constexpr const Conformation* begin() const { return items.data(); }
    constexpr const Conformation* end() const { return items.data() + count; }
};

constexpr Conformation_set conformations_of(Ring_type type) {
    using C = Conformation;
    switch (type) {
        case Ring_type::cyclohexane:
            return {{C::boat, C::chair, C::flat, C::half_chair, C::twisted_boat, C::unanalysed,
                     C::undefined},
                    7};
        case Ring_type::cyclopentane:
            return {{C::envelope, C::flat, C::twist, C::unanalysed, C::undefined}, 5};
        case Ring_type::benzene:
            return {{C::flat, C::unanalysed, C::undefined}, 3};
    }
    return {{}, 0};
}

// The coarse classes of the Cremer-Pople descriptors of the ring type's
// ring size, in the order of the summary.
constexpr Conformation_set descriptor_classes_of(Ring_type type) {
    using C = Conformation;
    if (ring_size(type) == 5) {
        return {{C::envelope, C::flat, C::twist, C::unanalysed, C::undefined}, 5};
    }
    return {{C::boat, C::chair, C::envelope, C::flat, C::half_chair, C::twisted_boat,
             C::unanalysed, C::undefined},
            8};
}

#endif
