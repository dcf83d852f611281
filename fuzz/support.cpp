#include "support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz_support {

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

std::string example_names_path(const char* ring_type) {
    return std::string(RINGCONF_SOURCE_DIR) + "/examples/names_" + ring_type + ".txt";
}

namespace {

// Writes `text` over the line from the 1-based column on.
void put(std::string& line, std::size_t column, std::string_view text) {
    line.replace(column - 1, text.size(), text.data(), text.size());
}

// printf into exactly `width` columns; false when the text is wider.
template <typename T>
bool put_number(std::string& line, std::size_t column, std::size_t width, const char* format,
                T value) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, format, value);
    if (n < 0 || static_cast<std::size_t>(n) != width) return false;
    put(line, column, std::string_view(text, width));
    return true;
}

}  // namespace

std::string write_record(const Atom& atom) {
    std::string line(80, ' ');
    put(line, 1, "ATOM      1");
    put(line, 13, atom.atom_name);
    put(line, 17, atom.alt_location);
    put(line, 18, atom.residue_name);
    put(line, 22, atom.chain);
    put(line, 27, atom.insertion_code);
    if (!atom.element.empty()) put(line, 77, atom.element);
    if (!put_number(line, 23, 4, "%4d", atom.residue_number) ||
        !put_number(line, 31, 8, "%8.3f", atom.coordinates.x) ||
        !put_number(line, 39, 8, "%8.3f", atom.coordinates.y) ||
        !put_number(line, 47, 8, "%8.3f", atom.coordinates.z)) {
        return std::string();
    }
    return line;
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz property violated: %s\n", what);
    std::abort();
}

}  // namespace fuzz_support
