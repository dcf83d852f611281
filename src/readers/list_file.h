#ifndef RINGCONF_READERS_LIST_FILE_H
#define RINGCONF_READERS_LIST_FILE_H

#include <fstream>
#include <string>

// Opens a list file (input list, name list) for reading. A path that names
// a directory can be opened by the system but holds no lines: it counts as
// a file that cannot be opened.
bool open_list_file(std::ifstream& file, const std::string& path);

#endif
