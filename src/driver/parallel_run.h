#ifndef RINGCONF_DRIVER_PARALLEL_RUN_H
#define RINGCONF_DRIVER_PARALLEL_RUN_H

#include <functional>
#include <string>

#include "driver/file_analysis.h"
#include "driver/input_paths.h"
#include "model/file_outcome.h"

// Called once per input path, on the calling thread, strictly in input
// order.
using Outcome_sink = std::function<void(const std::string& path, const File_outcome& outcome)>;

// Analyses the file of every input path with `jobs` threads
// (1: all on the calling thread) and hands each outcome to the sink as soon
// as every earlier one has been handed over. At most 2 x jobs files are in
// flight. A path that is not a regular file (a FIFO, a device, standard
// input) is read only after every earlier file is done, never beside
// another one.
void analyse_list(Input_paths& inputs, unsigned jobs, const Analysis_setup& setup,
                  const Outcome_sink& sink);

// The number of processors this process may run on (at least 1).
unsigned available_processors();

#endif
