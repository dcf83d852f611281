#ifndef RINGCONF_READERS_LINE_READER_H
#define RINGCONF_READERS_LINE_READER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "readers/byte_masks.h"
#include "readers/gzip_source.h"
#include "readers/inflate_ahead.h"

// Reads a file line by line through one buffer that is kept from file to
// file, handing out each line as a view into that buffer (valid until the
// next call). Lines end at the newline byte, which is dropped; the last line
// needs none. Every other byte, NUL and carriage return included, belongs to
// the line.
//
// A line longer than `line_limit` bytes is handed out cut to its first
// `line_limit` bytes, so that memory stays bounded whatever the file holds;
// callers that need only a line's leading columns and whether it is longer
// than that see no difference.
//
// A file whose first two bytes are the gzip magic number is decoded while it
// is read and its decoded lines are handed out; any other file is read as it
// is. When gzip data turn out to be damaged, the complete lines decoded
// before the fault are handed out and the reading ends as if the file ended
// there; a line cut by the fault is dropped, and `damaged()` tells. With
// `inflate_ahead(true)`, gzip data of regular files are decoded on a second
// thread while their lines are read (see inflate_ahead.h): the lines are
// the same.
class Line_reader {
public:
    static constexpr std::size_t default_line_limit = 64 * 1024;

    explicit Line_reader(std::size_t line_limit = default_line_limit);
    ~Line_reader();
    Line_reader(const Line_reader&) = delete;
    Line_reader& operator=(const Line_reader&) = delete;

    // Opens a file for reading; false when it cannot be opened or names a
    // directory. A file opened before is closed first.
    bool open(const std::string& path);
    // Whether the gzip files opened later are decoded on a second thread.
    void inflate_ahead(bool on) { gzip.allow_thread(on); }
    // The next line; false at the end of the file or at a read error, after
    // which the reading is over.
    bool next_line(std::string_view& line) {
        // Inline for the common record line: its newline within the next
        // few 16-byte steps of the pending bytes.
        const std::size_t pending = end - begin;
        if (pending >= inline_from) {
            const char* const start = buffer.data() + begin;
            if (start[record_length] == '\n' && line_limit > record_length &&
                byte_masks::sse2_no_newline_in_80(start)) {
                line = std::string_view(start, record_length);
                begin += record_length + 1;
                ++lines;
                return true;
            }
            const char* const newline = byte_masks::sse2_find_newline(start, inline_scan);
            if (newline != nullptr) {
                const std::size_t length = static_cast<std::size_t>(newline - start);
                line = std::string_view(start, length);
                begin += length + 1;
                ++lines;
                return true;
            }
        }
        return next_line_scanning(line);
    }
    // Reading whole lines straight from the buffer: the bytes read ahead,
    // from the next line's start (valid until the next call of a member
    // other than pending); skip drops the first `bytes` of them, which hold
    // `count` whole lines with their newlines, as if those had been handed
    // out; read_more reads more bytes behind them (false when none came:
    // the file is over, and next_line hands out the rest).
    std::string_view pending() const {
        return std::string_view(buffer.data() + begin, end - begin);
    }
    void skip(std::size_t bytes, std::uint64_t count) {
        begin += bytes;
        lines += count;
    }
    bool read_more() { return fill(); }

    // Lines handed out since the file was opened.
    std::uint64_t line_count() const { return lines; }
    // The file held gzip data and their decoding stopped at a fault.
    bool damaged() const { return gzip_mode && gzip.damaged(); }
    void close();

private:
    static constexpr std::size_t inline_scan = 128;
    // The length of a PDB record line, which most lines have.
    static constexpr std::size_t record_length = 80;
    // next_line for every other case.
    bool next_line_scanning(std::string_view& line);
    // Reads more bytes behind the pending ones; false when none came.
    bool fill();
    // Reads the first bytes of a fresh file and decides how it is read;
    // `regular` tells whether it is a regular file.
    void start(bool regular);
    // Hands out the first line_limit pending bytes and drops the rest of
    // their line.
    bool next_long_line(std::string_view& line);

    std::size_t line_limit;
    // The fewest pending bytes for the inline scan: inline_scan, or never
    // when lines are cut shorter or the scalar body is chosen (every line
    // is then found out of line, with it).
    std::size_t inline_from;
    int fd;
    bool at_end;
    std::vector<char> buffer;
    std::size_t begin;  // first pending byte
    std::size_t end;    // one past the last pending byte
    std::string long_line;
    std::uint64_t lines;
    bool gzip_mode;
    Inflate_ahead gzip;
};

#endif
