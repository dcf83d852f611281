/*
 * Tells devices by their stat mode, links followed; a failed stat gives false.
 */
#include "readers/file_kind.h"

#include <sys/stat.h>

bool is_device(const std::string& path) {
    struct stat info;
    // c_str() would end at the NUL and stat a shorter path.
    if (path.find('\0') != std::string::npos) return false;
    if (::stat(path.c_str(), &info) != 0) return false;
    return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
}
