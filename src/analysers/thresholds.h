#ifndef RINGCONF_ANALYSERS_THRESHOLDS_H
#define RINGCONF_ANALYSERS_THRESHOLDS_H

// An atom lies on a plane when it is at most this far from it (Angstrom,
// inclusive); every ring type uses it.
constexpr double plane_tolerance = 0.1;

#endif
