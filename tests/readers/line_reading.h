#ifndef RINGCONF_TESTS_READERS_LINE_READING_H
#define RINGCONF_TESTS_READERS_LINE_READING_H

// Reading a whole file through a Line_reader in the tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "readers/line_reader.h"

namespace testing_support {

struct Reading {
    std::vector<std::string> lines;
    bool damaged = false;
    std::uint64_t count = 0;  // the reader's line count
};

// Every line of the file at `path`, whether the data were damaged and the
// reader's line count; the reader is closed after.
inline Reading read_all(Line_reader& reader, const std::string& path) {
    Reading result;
    EXPECT_TRUE(reader.open(path)) << path;
    std::string_view line;
    while (reader.next_line(line)) result.lines.emplace_back(line);
    result.damaged = reader.damaged();
    result.count = reader.line_count();
    // Once over, the reading stays over.
    EXPECT_FALSE(reader.next_line(line));
    reader.close();
    return result;
}

}  // namespace testing_support

#endif
