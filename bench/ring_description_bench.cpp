// Describing one ring's puckering: the Cremer-Pople parameters alone (what
// every ring cost before the field conventions) against the whole
// description with its numbering from the atom names, for a ring of each
// convention: positional, carbohydrate (two parameter sets, the locant
// code), nucleotide (and the pseudorotation torsions) and proline (chi1).

#include <benchmark/benchmark.h>

#include <string_view>

#include "analysers/puckering.h"
#include "analysers/ring_description.h"

namespace {

// A 7DDO NAG ring (C1..C5, O5), a 1k5i ribose (O4', C1'..C4') and a crambin
// proline (N CA CB CG CD).
const Point_3D pyranose[6] = {{95.723, 103.020, 69.355}, {94.524, 103.965, 69.414},
                              {94.257, 104.567, 68.039}, {95.517, 105.230, 67.498},
                              {96.677, 104.239, 67.509}, {96.863, 103.721, 68.834}};
const Point_3D ribose[5] = {{10.447, 8.893, 8.241}, {11.013, 8.887, 6.946}, {9.918, 9.307, 5.968},
                            {8.674, 8.817, 6.702}, {9.016, 9.132, 8.153}};
const Point_3D proline[5] = {{4.971, 12.703, -3.176}, {6.143, 13.513, -2.696},
                             {5.703, 14.969, -2.920}, {4.676, 14.893, -3.996},
                             {3.964, 13.567, -3.811}};
const std::string_view sugar_names[6] = {"C1", "C2", "C3", "C4", "C5", "O5"};
const std::string_view benzene_names[6] = {"C1", "C2", "C3", "C4", "C5", "C6"};
const std::string_view ribose_names[5] = {"O4'", "C1'", "C2'", "C3'", "C4'"};
const std::string_view proline_names[5] = {"N", "CA", "CB", "CG", "CD"};

void cremer_pople_only(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(cremer_pople(pyranose, 6));
}

void describe(benchmark::State& state, const Point_3D* points, const std::string_view* names,
              std::size_t count) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(describe_puckering(points, names, count, Order_rule::automatic));
    }
}

}  // namespace

BENCHMARK(cremer_pople_only);
BENCHMARK_CAPTURE(describe, positional, pyranose, benzene_names, 6);
BENCHMARK_CAPTURE(describe, carbohydrate, pyranose, sugar_names, 6);
BENCHMARK_CAPTURE(describe, nucleotide, ribose, ribose_names, 5);
BENCHMARK_CAPTURE(describe, proline, proline, proline_names, 5);
BENCHMARK_MAIN();
