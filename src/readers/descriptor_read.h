#ifndef RINGCONF_READERS_DESCRIPTOR_READ_H
#define RINGCONF_READERS_DESCRIPTOR_READ_H

#include <unistd.h>

#include <cerrno>
#include <cstddef>

// read(2) of up to `size` bytes into `out`, tried again when a signal
// interrupts it before any byte came: the byte count, 0 at the end, or -1
// with errno set.
inline ssize_t read_retrying(int fd, void* out, std::size_t size) {
    ssize_t got;
    do {
        got = ::read(fd, out, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

#endif
