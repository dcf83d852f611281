#ifndef RINGCONF_DRIVER_PARALLEL_RUN_H
#define RINGCONF_DRIVER_PARALLEL_RUN_H

#include <functional>
#include <mutex>
#include <string>

#include "driver/file_analysis.h"
#include "driver/input_paths.h"
#include "model/file_outcome.h"

// Called once per input path, strictly in input order, with `output`
// locked (on whichever thread finished the outcome that let it go out).
// Returns false to end the run: no later outcome is handed over (standard
// output cannot be written, say).
using Outcome_sink = std::function<bool(const std::string& path, const File_outcome& outcome)>;

// Analyses the file of every input path with `jobs` threads
// (1: all on the calling thread) and hands each outcome to the sink as soon
// as it and every earlier one are finished. At most 2 x jobs files are in
// flight. A path that is not a regular file (a FIFO, a device, standard
// input) is read only after every earlier file is done, never beside
// another one. A list line longer than a path may be is handed over as a
// file that cannot be opened (too_long_line_outcome, naming `list_path`), in
// its place.
void analyse_list(Input_paths& inputs, const std::string& list_path, unsigned jobs,
                  const Analysis_setup& setup, std::mutex& output, const Outcome_sink& sink);

// The number of processors this process may run on (at least 1).
unsigned available_processors();

#endif
