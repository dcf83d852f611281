#ifndef RINGCONF_TESTS_ANALYSERS_CREMER_POPLE_REFERENCE_H
#define RINGCONF_TESTS_ANALYSERS_CREMER_POPLE_REFERENCE_H

// The real rings of examples/pdb with their puckering parameters from
// tests/data/cremer_pople_reference.tsv, and the ring atoms' coordinates read
// from the example files in the order the table names them.

#include <cmath>
#include <cstddef>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/point_3D.h"

namespace cremer_pople_reference {

struct Ring {
    std::string file, residue, chain, resseq, atom_names;
    // As printed in the table; NaN where it leaves a field empty.
    double Q, theta, phi, q2, q3, phi2, max_abs_z;
    std::string fine_class;        // "flat", "envelope", "twist", "chair"
    std::vector<Point_3D> points;  // empty when an atom was not found
};

inline std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) fields.push_back(field);
    if (!line.empty() && line.back() == separator) fields.emplace_back();
    return fields;
}

inline double number(const std::string& field) {
    return field.empty() ? std::numeric_limits<double>::quiet_NaN() : std::stod(field);
}

inline std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The coordinates of the named atoms of one residue, first alternate
// location of each name.
inline std::vector<Point_3D> ring_points(const Ring& ring) {
    std::ifstream in(std::string(RINGCONF_SOURCE_DIR) + "/examples/pdb/" + ring.file);
    std::vector<std::string> names;
    std::istringstream listed(ring.atom_names);
    for (std::string name; listed >> name;) names.push_back(name);
    std::vector<Point_3D> points(names.size());
    std::vector<bool> found(names.size(), false);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 54 ||
            (line.compare(0, 6, "ATOM  ") != 0 && line.compare(0, 6, "HETATM") != 0))
            continue;
        if (trimmed(line.substr(17, 3)) != ring.residue ||
            trimmed(line.substr(21, 1)) != ring.chain || trimmed(line.substr(22, 4)) != ring.resseq)
            continue;
        const std::string name = trimmed(line.substr(12, 4));
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (names[k] != name || found[k]) continue;
            points[k] = Point_3D(std::stod(line.substr(30, 8)), std::stod(line.substr(38, 8)),
                                 std::stod(line.substr(46, 8)));
            found[k] = true;
        }
    }
    for (const bool f : found)
        if (!f) return {};
    return points;
}

inline std::vector<Ring> load() {
    std::ifstream in(std::string(RINGCONF_SOURCE_DIR) + "/tests/data/cremer_pople_reference.tsv");
    std::vector<Ring> rings;
    bool header_seen = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (!header_seen) {
            header_seen = true;
            continue;
        }
        const std::vector<std::string> f = split(line, '\t');
        if (f.size() != 13) continue;
        Ring ring{f[0],          f[1],
                  f[2],          f[3],
                  f[4],          number(f[5]),
                  number(f[6]),  number(f[7]),
                  number(f[8]),  number(f[9]),
                  number(f[10]), number(f[11]),
                  f[12],         {}};
        ring.points = ring_points(ring);
        rings.push_back(ring);
    }
    return rings;
}

}  // namespace cremer_pople_reference

#endif
