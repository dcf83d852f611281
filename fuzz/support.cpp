#include "support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>

namespace fuzz_support {

namespace {

class Null_buffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

void silence_program_output() {
    static Null_buffer nowhere;
    std::cout.rdbuf(&nowhere);
    std::cerr.rdbuf(&nowhere);
}

Memory_file::Memory_file() : fd(memfd_create("ringconf-fuzz-input", 0)) {
    if (fd < 0) fail("memfd_create failed");
    file_path = "/proc/self/fd/" + std::to_string(fd);
}

Memory_file::~Memory_file() { close(fd); }

void Memory_file::assign(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(fd, 0) != 0) fail("ftruncate failed");
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = pwrite(fd, data + written, size - written, static_cast<off_t>(written));
        if (n <= 0) fail("pwrite failed");
        written += static_cast<std::size_t>(n);
    }
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz property violated: %s\n", what);
    std::abort();
}

}  // namespace fuzz_support
