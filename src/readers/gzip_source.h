#ifndef RINGCONF_READERS_GZIP_SOURCE_H
#define RINGCONF_READERS_GZIP_SOURCE_H

#include <cstddef>
#include <cstdint>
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
//
// ISA-L's inflate decodes. zlib checks each block header before ISA-L
// reads it (ISA-L takes Huffman codes with unused code words, which zlib
// rejects), and ISA-L decodes each block but a member's last as if it were
// the last, so that it stops at its end and the next header is checked
// first. At a fault ISA-L may hold back the last bytes it decoded before
// it, or count bytes of the faulty symbol; zlib then decodes the damaged
// member again from its start (read again from the file) and hands out
// exactly the bytes the data give up to the fault, so that what a damaged
// file yields does not depend on the decoder. A member with reserved header
// flags set is refused, as zlib refuses it.
class Gzip_source {
public:
    Gzip_source();
    ~Gzip_source();
    Gzip_source(const Gzip_source&) = delete;
    Gzip_source& operator=(const Gzip_source&) = delete;

    // Whether bytes start with the gzip magic number.
    static bool has_magic(const char* bytes, std::size_t count);

    // Starts decoding the file behind `fd`, whose first `count` bytes have
    // already been read from its start and are given in `lead`. The descriptor stays owned
    // by the caller.
    void start(int fd, const char* lead, std::size_t count);
    // Decodes up to `capacity` bytes into `out`; 0 when decoding is over
    // (clean end or fault).
    std::size_t read(char* out, std::size_t capacity);
    // Decoding stopped at a fault rather than at the end of the last member.
    bool damaged() const { return is_damaged; }

private:
    // Reads the next compressed bytes into the input buffer; 0 when none came.
    std::size_t read_input();
    // Reads more compressed bytes behind those in the input buffer, which
    // stay (the ones ISA-L has not read moved to its front when it is
    // full), for ISA-L; how many came.
    std::size_t read_more_input();
    // Makes ISA-L ready for the member that starts in the input.
    void start_member();
    // Decoding with ISA-L, until the end or a fault.
    std::size_t read_fast(char* out, std::size_t capacity);
    // Checks the header of the block ISA-L is about to read, as zlib
    // checks it; false when zlib rejects it. A block that is not the
    // member's last is then decoded alone.
    bool check_block_header();
    // Readies ISA-L for the next block of the member, the one before
    // decoded alone.
    void next_block();
    // Whether the member being decoded has reserved header flags set, which
    // zlib refuses and ISA-L does not look at; asked once per member.
    bool reserved_flags();
    // Hands decoding over to zlib at the start of the damaged member.
    void start_exact();
    // Decoding with zlib: the bytes ISA-L handed out of the member dropped.
    std::size_t read_exact(char* out, std::size_t capacity);
    std::size_t inflate_exact(char* out, std::size_t capacity);

    struct Stream;
    Stream* stream;       // decoder state, made on first use
    int fd;
    bool over;            // nothing more will be decoded
    bool is_damaged;
    bool input_done;      // end of file or read error seen on the descriptor
    bool in_member;       // inside a member: the input may not end here
    bool exact_mode;      // zlib decodes from the damaged member on
    bool wrapper_read;    // the member's gzip header has been read
    bool last_block;      // the block being decoded is the member's last
    std::uint64_t input_offset;  // file offset of the input buffer's first byte
    std::uint64_t read_offset;   // file offset after the last byte read
    std::uint64_t member_start;  // file offset of the member being decoded
    std::uint64_t member_out;    // bytes ISA-L handed out of that member
    std::uint64_t to_drop;       // of those, still to be decoded again by zlib
    std::uint64_t flags_checked; // 1 + start of the member whose flags were read
    std::vector<char> input;
};

#endif
