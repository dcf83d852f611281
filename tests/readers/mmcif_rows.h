#ifndef RINGCONF_TESTS_READERS_MMCIF_ROWS_H
#define RINGCONF_TESTS_READERS_MMCIF_ROWS_H

// Reading mmCIF text in the tests: a line source over a string, and rows
// copied out of the reader's views.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "readers/mmcif_atom.h"
#include "readers/mmcif_atom_site_reader.h"

namespace testing_support {

// The lines of a string as a line source: split at '\n', which is dropped;
// a last line needs none. Each view points into a copy that the next call
// overwrites, so that a reader keeping a stale view reads garbage.
class String_lines {
public:
    explicit String_lines(std::string text_) : text(std::move(text_)) {}
    bool next_line(std::string_view& line) {
        if (pos >= text.size()) return false;
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        current.assign(text, pos, end - pos);
        line = current;
        pos = end + 1;
        return true;
    }
    // A source that reads nothing ahead (see mmcif_atom_site_reader.h).
    bool damaged() const { return false; }
    std::string_view pending() const { return std::string_view(); }
    void skip(std::size_t, std::uint64_t) {}
    bool read_more() { return false; }

private:
    std::string text;
    std::string current;
    std::size_t pos = 0;
};

// The bytes of a string as a reader that reads ahead, like the file line
// reader: pending() shows the bytes read so far from the next line on,
// read_more() reads `piece` more behind them, skip() takes whole lines out
// of them, next_line() hands out the next line as a view into them. The
// pending bytes live in an allocation of their exact size, made anew by
// each read: under the address sanitizer a read past them, or through a
// view kept past a read, is reported.
class String_buffer {
public:
    String_buffer(std::string text_, std::size_t piece_) : text(std::move(text_)), piece(piece_) {}
    std::string_view pending() const {
        return bytes ? std::string_view(bytes.get() + begin, size - begin) : std::string_view();
    }
    void skip(std::size_t count, std::uint64_t) { begin += count; }
    bool damaged() const { return false; }
    bool read_more() {
        if (read == text.size()) return false;
        const std::size_t more = std::min(piece, text.size() - read);
        std::unique_ptr<char[]> grown(new char[size - begin + more]);
        if (size > begin) std::memcpy(grown.get(), bytes.get() + begin, size - begin);
        std::memcpy(grown.get() + size - begin, text.data() + read, more);
        bytes = std::move(grown);
        size = size - begin + more;
        begin = 0;
        read += more;
        return true;
    }
    bool next_line(std::string_view& line) {
        for (;;) {
            const std::string_view rest = pending();
            const std::size_t newline = rest.find('\n');
            if (newline != std::string_view::npos) {
                line = rest.substr(0, newline);
                begin += newline + 1;
                return true;
            }
            if (!read_more()) break;
        }
        if (begin == size) return false;
        line = pending();
        begin = size;
        return true;
    }

private:
    std::string text;
    std::size_t piece;
    std::size_t read = 0;
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t begin = 0;
};

struct Mmcif_row {
    std::string group, atom_name, alt_id, residue_name, chain, insertion_code, element;
    bool has_group = false;
    int residue_number = 0;
    bool has_residue_number = false;
    double x = 0, y = 0, z = 0;
    bool coordinates_read = false;
    double occupancy = 0;
    bool has_occupancy = false;
    double b_factor = 0;
    bool has_b_factor = false;
    int model_number = 0;
    std::uint64_t line_number = 0;
    bool is_record = false;
};

inline Mmcif_row copy_row(const Mmcif_atom& a) {
    Mmcif_row r;
    r.group = std::string(a.group);
    r.atom_name = std::string(a.atom_name);
    r.alt_id = std::string(a.alt_id);
    r.residue_name = std::string(a.residue_name);
    r.chain = std::string(a.chain);
    r.insertion_code = std::string(a.insertion_code);
    r.element = std::string(a.element);
    r.has_group = a.has_group;
    r.residue_number = a.residue_number;
    r.has_residue_number = a.has_residue_number;
    r.x = a.coordinates.x;
    r.y = a.coordinates.y;
    r.z = a.coordinates.z;
    r.coordinates_read = a.coordinates_read;
    r.occupancy = a.occupancy;
    r.has_occupancy = a.has_occupancy;
    r.b_factor = a.b_factor;
    r.has_b_factor = a.has_b_factor;
    r.model_number = a.model_number;
    r.line_number = a.line_number;
    r.is_record = a.is_record();
    return r;
}

struct Mmcif_reading {
    std::vector<Mmcif_row> rows;
    Mmcif_status status = Mmcif_status::reading;
    std::uint64_t stop_line = 0;
};

template <typename Source>
Mmcif_reading read_rows(Source& source, bool line_rows = true) {
    Mmcif_reading result;
    Mmcif_atom_site_reader<Source> reader(source, line_rows);
    Mmcif_atom atom;
    while (reader.next(atom)) result.rows.push_back(copy_row(atom));
    result.status = reader.status();
    result.stop_line = reader.stop_line();
    // Once over, the reading stays over.
    if (reader.next(atom)) result.status = Mmcif_status::reading;
    return result;
}

inline Mmcif_reading read_text(const std::string& text, bool line_rows = true) {
    String_lines lines(text);
    return read_rows(lines, line_rows);
}

}  // namespace testing_support

#endif
