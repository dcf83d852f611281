#ifndef RINGCONF_PYTHON_RING_PARTS_H
#define RINGCONF_PYTHON_RING_PARTS_H

#include <cstddef>
#include <functional>

// Cuts the rings [0, count) into `parts` consecutive parts of nearly equal
// size and calls work(begin, end, part) for each, the parts on threads of
// their own (the calling thread takes the first). Every ring is analysed
// on its own, so the results do not depend on the number of parts.
void run_in_parts(std::size_t count, std::size_t parts,
                  const std::function<void(std::size_t, std::size_t, std::size_t)>& work);

// How many parts the rings are cut into: one per processor this process
// may run on, but none smaller than a few thousand rings (below that a
// thread costs more than it saves).
std::size_t part_count(std::size_t count);

#endif
