#ifndef RINGCONF_READERS_LIST_FILE_H
#define RINGCONF_READERS_LIST_FILE_H

#include <cstddef>
#include <fstream>
#include <istream>
#include <string>

// Opens a list file (input list, name list) for reading. A path that names
// a directory can be opened by the system but holds no lines: it counts as
// a file that cannot be opened.
bool open_list_file(std::ifstream& file, const std::string& path);

// The longest list line that is read: the system's limit on a path.
constexpr std::size_t max_list_line = 4096;

enum class List_line { line, too_long, end };

// Reads the next line of a list (up to the newline, which is dropped).
// Never holds more than max_list_line bytes: of a longer line the first
// max_list_line bytes are kept in `line`, the rest is skipped, and the
// result is too_long. `end` at the end of the file (or a read error).
List_line read_list_line(std::istream& in, std::string& line);

#endif
