#ifndef RINGCONF_READERS_NAME_LIST_READER_H
#define RINGCONF_READERS_NAME_LIST_READER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/name_table.h"

// A name-list line that was skipped, and why.
struct Name_list_problem {
    // too_long: a line of more than max_list_line bytes (list_file.h), of
    // which only the atom names in its first max_list_line bytes are
    // counted.
    enum class Kind { empty_line, wrong_count, too_long } kind;
    std::uint64_t line;
    // For wrong_count and too_long: the atom names the line had.
    std::size_t found;
    // For wrong_count: the atom names the line needed.
    std::size_t expected = 0;
};

struct Name_list {
    bool opened = false;
    Name_table table;
    // In line order.
    std::vector<Name_list_problem> problems;
};

// Reads a name list: per line a ligand name, then `ring_size` atom names in
// ring order, separated by C-locale whitespace. Lines with another number of
// names, and empty or blank lines, are skipped and reported. A ring_size of
// 0 takes lines of five or six names, as many as the ligand's first line.
Name_list read_name_list(const std::string& path, std::size_t ring_size);

#endif
