#include "readers/list_file.h"

#include <sys/stat.h>

#include <limits>
#include <string>

bool open_list_file(std::ifstream& file, const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return false;
    file.open(path);
    return file.is_open();
}

List_line read_list_line(std::istream& in, std::string& line) {
    line.resize(max_list_line + 1);
    in.getline(&line[0], static_cast<std::streamsize>(line.size()));
    const auto extracted = static_cast<std::size_t>(in.gcount());
    if (in.bad() || (extracted == 0 && in.eof())) {
        line.clear();
        return List_line::end;
    }
    // The count includes the newline when one ended the line.
    const bool newline = !in.eof() && !in.fail();
    line.resize(newline ? extracted - 1 : extracted);
    if (!in.fail()) return List_line::line;
    // A full buffer without a newline: the line goes on.
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return List_line::too_long;
}
