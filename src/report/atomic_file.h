#ifndef RINGCONF_REPORT_ATOMIC_FILE_H
#define RINGCONF_REPORT_ATOMIC_FILE_H

// Writing a whole file so that readers see either the old file or the
// complete new one, never a part: the bytes go to a temporary file in the
// same folder, are flushed to disk, and the temporary file is then renamed
// over the target. On any failure the temporary file is removed and the
// target is left as it was.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace report {

// The file a write to `path` replaces: `path` itself, or, where it is a
// symbolic link, the file the links lead to (which need not exist). Returns
// the reason when that is no file to replace: "Is a directory", "not a
// regular file" (a device, FIFO or socket), or the system's reason when the
// links cannot be read or lead round in a circle.
std::optional<std::string> replaced_file(const std::string& path, std::string& target);

// Writes `content` to `path`. Returns nothing on success, else a message
// naming the path and the system's reason, e.g.
// "cannot write plots/a.svg: No such file or directory". The new file gets
// the permissions a plain create would give it (0666 less the umask). Only
// a new or a regular file is written: a symbolic link is followed and the
// file it leads to replaced (the link stays); a directory, device, FIFO or
// socket is left untouched and is a failure.
std::optional<std::string> write_file_atomically(const std::string& path, std::string_view content);

// As above, with the content produced by `produce` into a stream; the whole
// content is produced before any file is created, so if `produce` throws,
// nothing is written and the exception passes on.
std::optional<std::string> write_file_atomically(
    const std::string& path, const std::function<void(std::ostream&)>& produce);

}  // namespace report

#endif
