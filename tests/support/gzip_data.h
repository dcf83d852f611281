#ifndef RINGCONF_TESTS_GZIP_DATA_H
#define RINGCONF_TESTS_GZIP_DATA_H

#include <cstddef>
#include <string>

namespace testing_support {

struct Gzip_member {
    std::string bytes;         // one complete gzip member
    std::size_t flush_offset;  // see gzip_member
};

// Compresses content into one gzip member. When `flush_after` is smaller
// than the content, the compressor is fully flushed after that many bytes:
// the first `flush_offset` bytes of the member then decode to exactly those
// bytes, whatever comes after them.
Gzip_member gzip_member(const std::string& content, std::size_t flush_after = std::string::npos,
                        int level = 6);

// gzip_member(content).bytes.
std::string gzip(const std::string& content);

// What zlib decodes of the first gzip member of `bytes`: all of it, or the
// bytes before the fault or the end of the data; `complete` tells.
std::string zlib_decoded(const std::string& bytes, bool* complete = nullptr);

// The decompressed content of a whole gzip file (empty when damaged).
std::string gunzip(const std::string& bytes);

// Record-like text of about `size` bytes with lines of varying length, so
// that lines straddle the boundaries of every buffer involved.
std::string sample_text(std::size_t size);

}  // namespace testing_support

#endif
