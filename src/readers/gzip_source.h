#ifndef RINGCONF_READERS_GZIP_SOURCE_H
#define RINGCONF_READERS_GZIP_SOURCE_H

#include <cstddef>
#include <vector>

// Decodes gzip data read from an open file descriptor, a piece at a time,
// through one input buffer of fixed size: memory stays bounded whatever the
// size of the file. Members that follow one another (concatenated gzip
// files) are decoded as one stream of bytes.
//
// Decoding stops for good at the end of the last member or at the first
// fault: bad header or deflate data, a check value or length that does not
// match, data cut short, bytes after a member that do not start a new one,
// or a read error. `damaged()` then tells the two apart.
//
// The decoder state is kept from file to file, so reading many small files
// costs no allocation per file.
class Gzip_source {
public:
    Gzip_source();
    ~Gzip_source();
    Gzip_source(const Gzip_source&) = delete;
    Gzip_source& operator=(const Gzip_source&) = delete;

    // Whether bytes start with the gzip magic number.
    static bool has_magic(const char* bytes, std::size_t count);

    // Starts decoding the file behind `fd`, whose first `count` bytes have
    // already been read and are given in `lead`. The descriptor stays owned
    // by the caller.
    void start(int fd, const char* lead, std::size_t count);
    // Decodes up to `capacity` bytes into `out`; 0 when decoding is over
    // (clean end or fault).
    std::size_t read(char* out, std::size_t capacity);
    // Decoding stopped at a fault rather than at the end of the last member.
    bool damaged() const { return is_damaged; }

private:
    // Reads more compressed bytes when none are pending; false when none came.
    bool refill();

    struct Stream;
    Stream* stream;       // decoder state, made on first use
    int fd;
    bool over;            // nothing more will be decoded
    bool is_damaged;
    bool input_done;      // end of file or read error seen on the descriptor
    bool in_member;       // inside a member: the input may not end here
    std::vector<char> input;
};

#endif
