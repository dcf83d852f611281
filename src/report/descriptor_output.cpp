/*
 * Gathers stream output in a buffer and passes it to a descriptor. overflow, xsputn and sync all
 * go through flush_buffer and write_out, so held bytes leave before newer ones, and the first
 * errno kept in failure stops all later writes.
 */
#include "report/descriptor_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

Descriptor_output::Descriptor_output(int fd_, std::size_t buffer_size)
    : fd(fd_), buffer(buffer_size), line_buffered(::isatty(fd_) == 1) {
    // Without a buffer the put area stays empty, so each single character reaches overflow.
    if (!buffer.empty()) setp(buffer.data(), buffer.data() + buffer.size());
}

// An error in this last flush can no longer be asked for; a caller that needs to know must flush
// and check error() before.
Descriptor_output::~Descriptor_output() { flush_buffer(); }

bool Descriptor_output::write_out(const char* data, std::size_t size) {
    while (size > 0 && failure == 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            failure = errno;
            break;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return failure == 0;
}

bool Descriptor_output::flush_buffer() {
    const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
    if (held > 0) write_out(pbase(), held);
    // The put area is emptied even after a failure, so unwritten bytes are dropped rather than
    // tried again.
    if (!buffer.empty()) setp(buffer.data(), buffer.data() + buffer.size());
    return failure == 0;
}

Descriptor_output::int_type Descriptor_output::overflow(int_type c) {
    if (!flush_buffer()) return traits_type::eof();
    // An end-of-file argument asks for a flush alone; not_eof turns it into a value that means
    // success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    if (buffer.empty()) return write_out(&byte, 1) ? c : traits_type::eof();
    *pptr() = byte;
    pbump(1);
    if (line_buffered && byte == '\n' && !flush_buffer()) return traits_type::eof();
    return c;
}

std::streamsize Descriptor_output::xsputn(const char* s, std::streamsize n) {
    if (n <= 0) return 0;
    const std::size_t size = static_cast<std::size_t>(n);
    // The whole piece goes out, including what follows its last newline.
    if (line_buffered && std::memchr(s, '\n', size) != nullptr) {
        if (!flush_buffer()) return 0;
        return write_out(s, size) ? n : 0;
    }
    // With 5 of 8 bytes held, 3 more fit; 6 more cause a flush and are then copied; 8 or more are
    // written directly after the flush.
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(n));
        return n;
    }
    // Larger than the room left: what is held goes first, then the bytes.
    if (!flush_buffer()) return 0;
    if (size < buffer.size()) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(n));
        return n;
    }
    // A failure counts as 0 bytes taken even when part of them went out.
    return write_out(s, size) ? n : 0;
}

int Descriptor_output::sync() { return flush_buffer() ? 0 : -1; }

std::string output_error_message(int error) {
    if (error == EPIPE) return std::string();
    return std::string("ringconf: error writing standard output: ") + std::strerror(error);
}
