// Writing the puckering plot: the time to write the SVG of 1,000 and
// 100,000 six- and five-membered rings into memory, with the document size
// reported as the "bytes" counter. The rings are spread at random over the
// whole sphere or wheel, the worst case for the density cells.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <sstream>

#include "report/puckering_plot.h"

namespace {

report::Puckering_plot_data random_data(std::size_t count, int ring_size) {
    report::Puckering_plot_data data;
    data.ring_size = ring_size;
    data.ring_type = ring_size == 5 ? "cyclopentane" : "cyclohexane";
    data.input_list = "inputs.txt";
    data.labels = ring_size == 5
                      ? std::vector<std::string>{"FLAT", "ENVELOPE", "TWIST", "UNDEFINIED"}
                      : std::vector<std::string>{"FLAT", "CHAIR", "BOAT", "TWISTED BOAT", "HALF CHAIR",
                                                 "UNDEFINIED"};
    std::mt19937 random(42);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    data.rings.resize(count);
    for (report::Plot_ring& ring : data.rings) {
        ring.Q = 0.8 * unit(random);
        ring.theta = ring_size == 5 ? std::nan("") : 180.0 * unit(random);
        ring.phi = 360.0 * unit(random);
        ring.label = static_cast<std::uint8_t>(random() % data.labels.size());
    }
    return data;
}

void write_plot(benchmark::State& state) {
    const report::Puckering_plot_data data =
        random_data(static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        report::write_puckering_svg(out, data);
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(write_plot)->ArgNames({"rings", "size"})->ArgsProduct({{1000, 100000}, {6, 5}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
