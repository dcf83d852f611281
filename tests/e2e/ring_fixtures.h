#ifndef RINGCONF_TESTS_E2E_RING_FIXTURES_H
#define RINGCONF_TESTS_E2E_RING_FIXTURES_H

#include <cstdio>
#include <string>
#include <vector>

namespace ring_fixtures {

struct Position {
    double x, y, z;
};

// One 80-column coordinate record. `name` is the 4-column atom-name field and
// `residue` the 3-column residue-name field, both written as given.
inline std::string record(const std::string& type, int serial, const std::string& name,
                          const std::string& residue, const Position& p, char alt = ' ') {
    char line[128];
    std::snprintf(line, sizeof line,
                  "%-6s%5d %-4s%c%-3s A%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s  \n",
                  type.c_str(), serial, name.c_str(), alt, residue.c_str(), 1, p.x, p.y, p.z, "C");
    return line;
}

inline std::string hetatm(int serial, const std::string& name, const std::string& residue,
                          const Position& p, char alt = ' ') {
    return record("HETATM", serial, name, residue, p, alt);
}

// Ring records named " C1 ", " C2 ", ... in ring order.
inline std::string ring_records(const std::string& residue, const std::vector<Position>& ring,
                                int first_serial = 1) {
    std::string text;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        text += hetatm(first_serial + static_cast<int>(k), " C" + std::to_string(k + 1) + " ",
                       residue, ring[k]);
    }
    return text;
}

// Six-ring shapes. Positions 0, 1, 3 and 4 lie in z = 0; positions 2 and 5
// lie z2 and z5 from the plane through them (exactly, for three decimals).
inline std::vector<Position> seat(double z2, double z5) {
    return {{2, 0, 0}, {1, 2, 0}, {-1, 2, z2}, {-2, 0, 0}, {-1, -2, 0}, {1, -2, z5}};
}
inline std::vector<Position> flat_six() {
    return seat(0, 0);
}
inline std::vector<Position> chair() {
    return seat(0.7, -0.7);
}
inline std::vector<Position> boat() {
    return seat(0.7, 0.7);
}
inline std::vector<Position> half_chair() {
    return seat(0.7, 0);
}
inline std::vector<Position> undefined_six() {
    return seat(0.3, 0.3);
}
// No four atoms fit a plane; the angle of the nearest candidate is 17 degrees.
inline std::vector<Position> twisted_boat() {
    return {{2.0, 1.339, 0.409}, {-0.5, 1.4, 0}, {-0.6, 0.6, -0.9},
            {0, 0, 0},           {1.5, 0, 0},    {2.1, 0.6, -0.9}};
}

// Five-ring shapes. Positions 0 to 3 lie in z = 0; position 4 lies z4 from
// the plane through 0, 1 and 2.
inline std::vector<Position> flap(double z4) {
    return {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {-1, -2, 0}, {1, -2, z4}};
}
inline std::vector<Position> flat_five() {
    return flap(0);
}
inline std::vector<Position> envelope() {
    return flap(0.7);
}
inline std::vector<Position> undefined_five() {
    return flap(0.3);
}
// No four consecutive atoms fit a plane; a 5 degree torsion and the last
// atom 0.7 from both twist planes.
inline std::vector<Position> twist() {
    return {{-0.5, 1.4, 0}, {0, 0, 0}, {1.5, 0, 0}, {2.0, 1.395, 0.122}, {0.784, 1.428, -0.638}};
}

inline std::string names_line(const std::string& ligand, int size) {
    std::string line = ligand;
    for (int k = 1; k <= size; ++k) line += " C" + std::to_string(k);
    return line + "\n";
}

}  // namespace ring_fixtures

#endif
