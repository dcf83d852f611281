#ifndef RINGCONF_MODEL_RING_CONVENTION_H
#define RINGCONF_MODEL_RING_CONVENTION_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

// How a ring's atoms are numbered for its puckering parameters and code.
enum class Numbering : std::uint8_t {
    // As listed (name list) or as found (detection): position 1 first.
    positional,
    // The ring oxygen first, then the carbons C_a..C_b by locant.
    carbohydrate,
    // O4', C1', C2', C3', C4'.
    nucleotide,
};

constexpr std::string_view numbering_name(Numbering n) {
    switch (n) {
        case Numbering::positional: return "positional";
        case Numbering::carbohydrate: return "carbohydrate";
        case Numbering::nucleotide: return "nucleotide";
    }
    return "";
}

// Whether the field conventions may be used (the default) or every ring is
// numbered positionally (--order=positional).
enum class Order_rule : std::uint8_t { automatic, positional };

// The name a field gives a ring's pucker: a nucleotide's sugar pucker (the
// 36-degree sector of its pseudorotation phase) or a proline ring's.
enum class Pucker : std::uint8_t {
    none,
    planar,
    c3_endo,
    c4_exo,
    o4_endo,
    c1_exo,
    c2_endo,
    c3_exo,
    c4_endo,
    o4_exo,
    c1_endo,
    c2_exo,
    cg_endo,
    cg_exo,
};

constexpr std::string_view pucker_name(Pucker p) {
    switch (p) {
        case Pucker::none: return "";
        case Pucker::planar: return "planar";
        case Pucker::c3_endo: return "C3'-endo";
        case Pucker::c4_exo: return "C4'-exo";
        case Pucker::o4_endo: return "O4'-endo";
        case Pucker::c1_exo: return "C1'-exo";
        case Pucker::c2_endo: return "C2'-endo";
        case Pucker::c3_exo: return "C3'-exo";
        case Pucker::c4_endo: return "C4'-endo";
        case Pucker::o4_exo: return "O4'-exo";
        case Pucker::c1_endo: return "C1'-endo";
        case Pucker::c2_exo: return "C2'-exo";
        case Pucker::cg_endo: return "C\u03B3-endo";
        case Pucker::cg_exo: return "C\u03B3-exo";
    }
    return "";
}

// A conformation code as written, held in place (a ring result is copied
// between threads): "4C1", "B3,O", "planar"; empty for a degenerate ring.
class Ring_code {
public:
    Ring_code() = default;
    explicit Ring_code(std::string_view text) {
        for (const char c : text) push_back(c);
    }
    // Characters past the capacity are dropped (no code comes near it).
    void push_back(char c) {
        if (length < text_.size()) text_[length++] = c;
    }
    std::string_view view() const { return std::string_view(text_.data(), length); }

private:
    std::array<char, 15> text_{};
    std::uint8_t length = 0;
};

// What a ring's field convention adds to its Cremer-Pople description.
struct Ring_convention {
    // The code as written: the locant code for the field numberings, else
    // the positional code.
    Ring_code code;
    // Altona-Sundaralingam pseudorotation phase and amplitude (degrees) of
    // five-membered carbohydrate and nucleotide rings; NaN for others.
    double P = std::numeric_limits<double>::quiet_NaN();
    double tm = std::numeric_limits<double>::quiet_NaN();
    // theta and phi of the order the code is read from (the carbon-first
    // order of the field numberings, else the positional order), for a
    // picture that places rings by positional codes.
    double code_theta = std::numeric_limits<double>::quiet_NaN();
    double code_phi = std::numeric_limits<double>::quiet_NaN();
    Numbering numbering = Numbering::positional;
    // The locant of the first carbon (C_a) for the field numberings.
    std::uint8_t first_locant = 0;
    Pucker pucker = Pucker::none;
};

#endif
