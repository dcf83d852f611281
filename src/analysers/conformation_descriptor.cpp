#include "analysers/conformation_descriptor.h"

#include <cmath>

#include "model/conformation_codes.h"

namespace {

const double planar_limit = 0.1;

// The bin [k w - w/2, k w + w/2) that holds phi, counted modulo bins.
// phi must be finite. Bin edges are whole degrees for both ring sizes, so
// the comparisons that settle the estimate are exact.
std::size_t phi_bin(double phi, double width, std::size_t bins) {
    phi = std::fmod(phi, 360.0);
    if (phi < 0.0) phi += 360.0;
    if (phi >= 360.0) phi = 0.0;
    const double half = width / 2.0;
    std::size_t k = static_cast<std::size_t>((phi + half) / width);
    const double centre = static_cast<double>(k) * width;
    if (phi < centre - half) {
        --k;
    } else if (phi >= centre + half) {
        ++k;
    }
    return k % bins;
}

}  // namespace

std::string_view conformation_descriptor(const Puckering& p, std::size_t ring_size) {
    if (ring_size != 5 && ring_size != 6) return {};
    if (!std::isfinite(p.Q)) return {};
    if (p.Q < planar_limit) return conformation_codes::planar;
    if (!std::isfinite(p.phi)) return {};
    if (ring_size == 5) return conformation_codes::wheel[phi_bin(p.phi, 18.0, 20)];

    if (!std::isfinite(p.theta)) return {};
    if (p.theta < 22.5) return conformation_codes::north_pole;
    if (p.theta >= 157.5) return conformation_codes::south_pole;
    const std::size_t bin = phi_bin(p.phi, 30.0, 12);
    if (p.theta < 67.5) return conformation_codes::north[bin];
    if (p.theta < 112.5) return conformation_codes::equator[bin];
    return conformation_codes::south[bin];
}

std::string_view descriptor_class(std::string_view descriptor) {
    const std::string_view undefined = "UNDEFINIED";
    if (descriptor == conformation_codes::planar) return "FLAT";
    char letter = '\0';
    for (const char c : descriptor) {
        if ((c >= '0' && c <= '9') || c == ',') continue;
        if (letter != '\0') return undefined;
        letter = c;
    }
    switch (letter) {
        case 'C':
            return "CHAIR";
        case 'B':
            return "BOAT";
        case 'S':
            return "TWISTED BOAT";
        case 'H':
            return "HALF CHAIR";
        case 'E':
            return "ENVELOPE";
        case 'T':
            return "TWIST";
        default:
            return undefined;
    }
}
