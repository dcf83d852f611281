#include "readers/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "readers/descriptor_read.h"

namespace {

// One read call per 32 KiB: the bytes copied out of the page cache then
// stay in the first-level data cache until their lines are parsed, which
// measured faster here than 16, 24, 64 or 128 KiB.
constexpr std::size_t read_size = 32 * 1024;

}  // namespace

Line_reader::Line_reader(std::size_t limit)
    : line_limit(limit > 0 ? limit : 1),
      inline_from(line_limit < inline_scan || byte_masks::chosen_body() == byte_masks::Body::scalar
                      ? static_cast<std::size_t>(-1)
                      : inline_scan),
      fd(-1),
      at_end(true),
      buffer(),
      begin(0),
      end(0),
      lines(0),
      gzip_mode(false),
      gzip() {}

Line_reader::~Line_reader() { close(); }

bool Line_reader::open(const std::string& path) {
    close();
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return false;
    struct stat info;
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        return false;
    }
    fd = descriptor;
    at_end = false;
    begin = 0;
    end = 0;
    start(S_ISREG(info.st_mode));
    return true;
}

void Line_reader::start(bool regular) {
    // The first read goes into the line buffer: for a plain file these are
    // simply its first bytes. Two bytes are enough to tell gzip data.
    if (buffer.size() < read_size) buffer.resize(read_size);
    while (end < 2) {
        const ssize_t got = read_retrying(fd, buffer.data() + end, buffer.size() - end);
        if (got <= 0) {
            at_end = true;
            break;
        }
        end += static_cast<std::size_t>(got);
    }
    if (Gzip_source::has_magic(buffer.data(), end)) {
        gzip_mode = true;
        gzip.start(fd, buffer.data(), end, regular);
        end = 0;
    }
}

void Line_reader::close() {
    // The decoding stops before its descriptor is closed.
    if (gzip_mode) gzip.stop();
    if (fd >= 0) ::close(fd);
    fd = -1;
    at_end = true;
    begin = 0;
    end = 0;
    lines = 0;
    gzip_mode = false;
}

bool Line_reader::fill() {
    if (at_end) return false;
    // Move the pending bytes to the front, then make room for one read.
    if (begin > 0) {
        std::memmove(buffer.data(), buffer.data() + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    if (buffer.size() < end + read_size) buffer.resize(end + read_size);
    std::size_t got;
    if (gzip_mode) {
        got = gzip.read(buffer.data() + end, read_size);
    } else {
        const ssize_t count = read_retrying(fd, buffer.data() + end, read_size);
        got = count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    if (got == 0) {
        // End of file, or a read error: what was read so far is all there is.
        at_end = true;
        return false;
    }
    end += got;
    return true;
}

bool Line_reader::next_line_scanning(std::string_view& line) {
    std::size_t scanned = 0;  // pending bytes already known to hold no newline
    for (;;) {
        const char* const start = buffer.data() + begin;
        const std::size_t pending = end - begin;
        if (pending > scanned) {
            const char* newline = byte_masks::find_newline(start + scanned, pending - scanned);
            if (newline != nullptr) {
                const std::size_t length = static_cast<std::size_t>(newline - start);
                line = std::string_view(start, length < line_limit ? length : line_limit);
                begin += length + 1;
                ++lines;
                return true;
            }
            scanned = pending;
        }
        if (pending >= line_limit) {
            // An overlong line: keep its first line_limit bytes and drop the
            // rest of it as it is read.
            return next_long_line(line);
        }
        if (!fill()) {
            // The last line needs no newline, unless damaged data cut it.
            if (pending == 0 || damaged()) {
                begin = end;
                return false;
            }
            line = std::string_view(buffer.data() + begin, pending);
            begin = end;
            ++lines;
            return true;
        }
    }
}

bool Line_reader::next_long_line(std::string_view& line) {
    long_line.assign(buffer.data() + begin, line_limit);
    begin += line_limit;
    for (;;) {
        const void* newline = std::memchr(buffer.data() + begin, '\n', end - begin);
        if (newline != nullptr) {
            begin = static_cast<std::size_t>(static_cast<const char*>(newline) - buffer.data()) + 1;
            break;
        }
        begin = end;
        if (!fill()) {
            if (damaged()) return false;
            break;
        }
    }
    line = long_line;
    ++lines;
    return true;
}
