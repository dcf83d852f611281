#ifndef RINGCONF_READERS_FILE_KIND_H
#define RINGCONF_READERS_FILE_KIND_H

#include <string>

// Whether the path names a character or block device (/dev/zero, a disk, a
// terminal): such a file is never read as a structure file, as its data
// need not end. FIFOs (a decompressor piped in, process substitution)
// are read as usual.
bool is_device(const std::string& path);

#endif
