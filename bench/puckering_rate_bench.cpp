// The core's own rate on arrays of rings, for the Python package's
// benchmark row (bench/python_bench.py): reads COUNT rings of SIZE points
// as raw float64 (x, y, z per point, C order) from FILE and times the loop
// the package runs for each ring: its description (Cremer-Pople parameters,
// code; positional numbering, as without names) and the code's class.
// Prints the fastest of RUNS passes in nanoseconds per ring.
//
// Usage: puckering_rate_bench FILE SIZE [RUNS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include "analysers/conformation_descriptor.h"
#include "analysers/ring_description.h"
#include "geometry/point_3D.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE SIZE [RUNS]\n", argv[0]);
        return 2;
    }
    const std::size_t size = std::strtoul(argv[2], nullptr, 10);
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    std::ifstream file(argv[1], std::ios::binary);
    std::vector<double> values;
    double value;
    while (file.read(reinterpret_cast<char*>(&value), sizeof value)) values.push_back(value);
    if ((size != 5 && size != 6) || values.empty() || values.size() % (3 * size) != 0) {
        std::fprintf(stderr, "%s: not an array of rings of %zu points\n", argv[1], size);
        return 2;
    }
    const std::size_t count = values.size() / (3 * size);
    std::vector<Point_3D> points(count * size);
    for (std::size_t k = 0; k < points.size(); ++k) {
        points[k] = Point_3D(values[3 * k], values[3 * k + 1], values[3 * k + 2]);
    }
    std::vector<Ring_description> results(count);
    std::vector<std::string_view> classes(count);
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t k = 0; k < count; ++k) {
            results[k] = describe_puckering(points.data() + k * size, nullptr, size,
                                            Order_rule::automatic);
            classes[k] = descriptor_class(results[k].positional_code);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    std::size_t chairs = 0;
    for (const std::string_view c : classes) chairs += c == "CHAIR";
    std::printf("%.2f ns/ring (%zu rings, %zu chairs)\n", best * 1e9 / count, count, chairs);
    return 0;
}
