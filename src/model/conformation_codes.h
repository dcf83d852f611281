#ifndef RINGCONF_MODEL_CONFORMATION_CODES_H
#define RINGCONF_MODEL_CONFORMATION_CODES_H

#include <array>
#include <string_view>

// The canonical conformations' codes, with ring positions 1..N (see
// analysers/conformation_descriptor.h): the descriptor names a ring by the
// nearest of them, the picture marks where each lies.
namespace conformation_codes {

// Six-rings at theta 45 (north), 90 (equator) and 135 (south) degrees, phi
// = 0, 30, ..., 330 degrees; "1C4" and "4C1" at the poles.
constexpr std::array<std::string_view, 12> north = {"1E",  "1H2", "E2",  "3H2", "3E",  "3H4",
                                                    "E4",  "5H4", "5E",  "5H6", "E6",  "1H6"};
constexpr std::array<std::string_view, 12> equator = {"1,4B", "1S5", "B2,5", "6S2",
                                                      "3,6B", "3S1", "B1,4", "5S1",
                                                      "2,5B", "2S6", "B3,6", "1S3"};
constexpr std::array<std::string_view, 12> south = {"4E",  "4H5", "E5",  "6H5", "6E",  "6H1",
                                                    "E1",  "2H1", "2E",  "2H3", "E3",  "4H3"};
constexpr std::string_view north_pole = "1C4";
constexpr std::string_view south_pole = "4C1";
// Five-rings, phi2 = 0, 18, ..., 342 degrees.
constexpr std::array<std::string_view, 20> wheel = {
    "1E", "1T2", "E2", "3T2", "3E", "3T4", "E4", "5T4", "5E", "5T1",
    "E1", "2T1", "2E", "2T3", "E3", "4T3", "4E", "4T5", "E5", "1T5"};
// Rings with Q below the planar limit.
constexpr std::string_view planar = "planar";

}  // namespace conformation_codes

#endif
