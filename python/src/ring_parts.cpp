#include "ring_parts.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "driver/parallel_run.h"

namespace {

const std::size_t smallest_part = 4096;

}  // namespace

std::size_t part_count(std::size_t count) {
    const std::size_t by_size = std::max<std::size_t>(1, count / smallest_part);
    return std::min<std::size_t>(available_processors(), by_size);
}

void run_in_parts(std::size_t count, std::size_t parts,
                  const std::function<void(std::size_t, std::size_t, std::size_t)>& work) {
    if (parts <= 1) {
        work(0, count, 0);
        return;
    }
    const auto begin_of = [&](std::size_t part) { return count * part / parts; };
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    for (std::size_t part = 1; part < parts; ++part) {
        threads.emplace_back(work, begin_of(part), begin_of(part + 1), part);
    }
    work(0, begin_of(1), 0);
    for (std::thread& thread : threads) thread.join();
}
