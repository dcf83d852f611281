#ifndef RINGCONF_READERS_MMCIF_ROW_LINES_H
#define RINGCONF_READERS_MMCIF_ROW_LINES_H

#include <cstddef>
#include <cstdint>

// What a reading of rows straight from the bytes read ahead took, and how
// it stopped (see Mmcif_atom_site_parser::read_row_lines).
struct Mmcif_row_lines {
    enum class Stop { row, line_refused, bytes_used, not_between_rows };
    std::size_t bytes;    // of the lines taken, newlines included
    std::uint64_t lines;  // how many they are
    Stop stop;
};
#endif
