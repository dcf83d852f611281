#include "readers/list_file.h"

#include <sys/stat.h>

bool open_list_file(std::ifstream& file, const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return false;
    file.open(path);
    return file.is_open();
}
