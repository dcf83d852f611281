#ifndef RINGCONF_COMMON_DETECTION_RECORDS_H
#define RINGCONF_COMMON_DETECTION_RECORDS_H

// A small record reader for the ring-detection tests and benchmark: the ATOM
// and HETATM lines of a PDB file, cut into the columns ring detection uses
// (7-11 serial, 13-16 name, 17 altloc, 18-27 residue, 31-54 coordinates, 77-78
// element). It is kept
// apart from the program's reader so that tests of detection do not depend
// on it.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "analysers/ring_detection.h"
#include "geometry/point_3D.h"

namespace detection_support {

struct Detection_record {
    int serial;           // columns 7-11
    std::string name;     // columns 13-16
    std::string element;  // columns 77-78, empty when the line is shorter
    std::string residue;  // columns 18-27: name, chain, number, insertion code
    char altloc;          // column 17
    Point_3D position;
};

inline std::string columns(const std::string& line, std::size_t first, std::size_t count) {
    if (line.size() < first) return {};
    return line.substr(first - 1, count);
}

inline Detection_record record_of(const std::string& line) {
    Detection_record r;
    r.serial = std::atoi(columns(line, 7, 5).c_str());
    r.name = columns(line, 13, 4);
    r.altloc = line.size() >= 17 ? line[16] : ' ';
    r.residue = columns(line, 18, 10);
    r.position = Point_3D(std::strtod(columns(line, 31, 8).c_str(), nullptr),
                          std::strtod(columns(line, 39, 8).c_str(), nullptr),
                          std::strtod(columns(line, 47, 8).c_str(), nullptr));
    r.element = columns(line, 77, 2);
    return r;
}

// The records of a file; empty when it cannot be read.
inline std::vector<Detection_record> read_detection_records(const std::string& path) {
    std::vector<Detection_record> records;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 6, "ATOM  ") == 0 || line.compare(0, 6, "HETATM") == 0)
            records.push_back(record_of(line));
    }
    return records;
}

// Views of the records for the ring finder; valid while `records` lives
// unchanged.
inline std::vector<Detection_atom> detection_atoms(const std::vector<Detection_record>& records) {
    std::vector<Detection_atom> atoms;
    atoms.reserve(records.size());
    for (const Detection_record& r : records)
        atoms.push_back(Detection_atom{r.name, true, r.element, r.altloc, r.position});
    return atoms;
}

// The residues of a file as runs of records with the same residue columns:
// (first record, record count) each.
inline std::vector<std::pair<std::size_t, std::size_t>> residue_runs(
    const std::vector<Detection_record>& records) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i == 0 || records[i].residue != records[i - 1].residue)
            runs.emplace_back(i, 0);
        ++runs.back().second;
    }
    return runs;
}

inline std::string example_path(const std::string& file) {
    return std::string(RINGCONF_SOURCE_DIR) + "/examples/pdb/" + file;
}

// A benzene of 1.39 A sides, turned by `turn`, tilted out of the xy plane
// and placed at `at`.
inline void add_benzene(std::vector<Point_3D>& points, const Point_3D& at, double turn) {
    for (int k = 0; k < 6; ++k) {
        const double a = turn + k * M_PI / 3.0;
        points.emplace_back(at.x + 1.39 * std::cos(a), at.y + 1.39 * std::sin(a) * 0.8,
                            at.z + 1.39 * std::sin(a) * 0.6);
    }
}

// `count` benzenes on a lattice 6 A apart (10 x 10 per layer), each shifted by
// up to 1 A and turned by a fixed pseudo-random amount; 6 * count points, a
// benzene's six in a row.
inline std::vector<Point_3D> benzene_lattice(int count) {
    std::vector<Point_3D> points;
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    for (int n = 0; n < count; ++n) {
        const Point_3D at((n % 10) * 6.0 + next(), ((n / 10) % 10) * 6.0 + next(),
                          (n / 100) * 6.0 + next());
        add_benzene(points, at, next() * M_PI);
    }
    return points;
}

// Carbon atoms at the points.
inline std::vector<Detection_atom> carbons(const std::vector<Point_3D>& points) {
    std::vector<Detection_atom> atoms;
    atoms.reserve(points.size());
    for (const Point_3D& p : points) atoms.push_back(Detection_atom{" C  ", true, "C", ' ', p});
    return atoms;
}

}  // namespace detection_support

#endif
