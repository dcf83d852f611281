#ifndef RINGCONF_READERS_MMCIF_START_H
#define RINGCONF_READERS_MMCIF_START_H

#include <string_view>

// Whether a file's first significant line (the first one that is neither
// blank nor a `#` comment) opens an mmCIF data block: after optional blanks
// or tabs it starts with `data_`, in any letter case.
bool is_mmcif_start(std::string_view first_significant_line);

#endif
