/*
 * Replaces a file in one step. replaced_file follows links to the real target, create_temporary
 * opens a new file in the target's folder, write_all and fsync fill it, and rename puts it in
 * place. Links are resolved before the temporary file is named, because rename works only within
 * one file system and the link's own folder may lie on another.
 */
#include "report/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <system_error>

namespace report {

namespace {

std::string failure(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::error_code(error, std::generic_category()).message();
}

// Writes every byte, resuming after interruptions; false with errno set on
// failure.
bool write_all(int fd, std::string_view content) {
    // write may take only a part: if 4 of 10 bytes go out, the other 6 are tried on the next
    // round.
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file next to `path`, named ".<name>.tmp-<random>", opened for
// writing with O_EXCL so that no other file is ever reused.
int create_temporary(const std::string& path, std::string& temporary) {
    // "out/a.svg" splits into "out/" and "a.svg", so the temporary name starts with
    // "out/.a.svg.tmp-"; a bare name leaves the folder empty, which means the working directory.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::random_device seed;
    // The process id is mixed in so that two processes given the same seeds still start from
    // different states.
    std::mt19937_64 random(
        (static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^ static_cast<std::uint64_t>(::getpid()));
    constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int k = 0; k < 10; ++k) suffix += digits[random() % 36];
        temporary = folder + "." + name + ".tmp-" + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another draw; any other error goes back at once, with
        // errno for the caller's message.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::optional<std::string> replaced_file(const std::string& path, std::string& target) {
    target = path;
    if (target.empty() || target.back() == '/') return std::strerror(EISDIR);
    // As the system follows links: at most 40 of them.
    for (int hops = 0;; ++hops) {
        struct stat info;
        // lstat describes a link itself, where stat would follow it and hide that there is one.
        if (::lstat(target.c_str(), &info) != 0) {
            // A missing folder gives ENOENT too; it comes to light when the temporary file cannot
            // be created.
            if (errno == ENOENT) return std::nullopt;  // a new file
            return std::strerror(errno);
        }
        if (S_ISREG(info.st_mode)) return std::nullopt;
        if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
        if (!S_ISLNK(info.st_mode)) return std::string("not a regular file");
        // hops is the number of links followed so far, so the 41st link is refused.
        if (hops == 40) return std::strerror(ELOOP);
        // Some file systems report size 0 for a link, hence the 255. readlink adds no closing NUL,
        // so the string is cut to the returned length below.
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(target.c_str(), &link[0], link.size());
        if (length < 0) return std::strerror(errno);
        link.resize(static_cast<std::size_t>(length));
        if (link.empty() || link.front() != '/') {
            // Relative to the link's folder.
            const std::size_t slash = target.rfind('/');
            // A link "plots/a.svg" that holds "b.svg" leads to "plots/b.svg"; one that starts with
            // a slash is taken as it is.
            link = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
        }
        target = link;
        if (target.back() == '/') return std::strerror(EISDIR);
    }
}

std::optional<std::string> write_file_atomically(const std::string& path, std::string_view content) {
    std::string target;
    if (const auto reason = replaced_file(path, target)) return "cannot write " + path + ": " + *reason;
    std::string temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0) return failure("cannot create a temporary file for", path, errno);
    // The flush must come before the rename, or a crash could leave the target's name on a file
    // whose bytes never reached the disk.
    if (!write_all(fd, content) || ::fsync(fd) != 0) {
        // errno is kept first, since close and unlink may overwrite it.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return failure("cannot write", path, error);
    }
    // Some file systems report a failed write only at close, so the rename waits for its result.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failure("cannot write", path, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failure("cannot write", path, error);
    }
    return std::nullopt;
}

std::optional<std::string> write_file_atomically(
    const std::string& path, const std::function<void(std::ostream&)>& produce) {
    std::ostringstream content;
    produce(content);
    // A failed stream leaves no reliable errno, so a general input/output error is reported.
    if (!content) return failure("cannot write", path, EIO);
    return write_file_atomically(path, content.str());
}

}  // namespace report
