#ifndef RINGCONF_DRIVER_LINE_READER_H
#define RINGCONF_DRIVER_LINE_READER_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
    // The next line; false at the end of the file or at a read error, after
    // which the reading is over.
    bool next_line(std::string_view& line);
    void close();

private:
    // Reads more bytes behind the pending ones; false when none came.
    bool fill();
    // Hands out the first line_limit pending bytes and drops the rest of
    // their line.
    bool next_long_line(std::string_view& line);

    std::size_t line_limit;
    int fd;
    bool at_end;
    std::vector<char> buffer;
    std::size_t begin;  // first pending byte
    std::size_t end;    // one past the last pending byte
    std::string long_line;
};

#endif
