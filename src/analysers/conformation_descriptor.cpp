#include "analysers/conformation_descriptor.h"

#include <cmath>

namespace {

const double planar_limit = 0.1;

const std::string_view six_ring_envelopes_low[12] = {"1E", "1H2", "E2", "3H2", "3E", "3H4",
                                                     "E4", "5H4", "5E", "5H6", "E6", "1H6"};
const std::string_view six_ring_boats[12] = {"1,4B", "1S5", "B2,5", "6S2", "3,6B", "3S1",
                                             "B1,4", "5S1", "2,5B", "2S6", "B3,6", "1S3"};
const std::string_view six_ring_envelopes_high[12] = {"4E", "4H5", "E5", "6H5", "6E", "6H1",
                                                      "E1", "2H1", "2E", "2H3", "E3", "4H3"};
const std::string_view five_ring_codes[20] = {"1E",  "1T2", "E2",  "3T2", "3E",  "3T4", "E4",
                                              "5T4", "5E",  "5T1", "E1",  "2T1", "2E",  "2T3",
                                              "E3",  "4T3", "4E",  "4T5", "E5",  "1T5"};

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
    if (p.Q < planar_limit) return "planar";
    if (!std::isfinite(p.phi)) return {};
    if (ring_size == 5) return five_ring_codes[phi_bin(p.phi, 18.0, 20)];

    if (!std::isfinite(p.theta)) return {};
    if (p.theta < 22.5) return "1C4";
    if (p.theta >= 157.5) return "4C1";
    const std::size_t bin = phi_bin(p.phi, 30.0, 12);
    if (p.theta < 67.5) return six_ring_envelopes_low[bin];
    if (p.theta < 112.5) return six_ring_boats[bin];
    return six_ring_envelopes_high[bin];
}

std::string_view descriptor_class(std::string_view descriptor) {
    const std::string_view undefined = "UNDEFINIED";
    if (descriptor == "planar") return "FLAT";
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
