// Reading plain files through Line_reader: the lines handed out are exactly
// the file's bytes split at each newline, wherever the newline falls in the
// reader's scanning steps and buffers.

#include "readers/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

using testing_support::Temp_dir;

namespace {

std::vector<std::string> split_lines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t newline = content.find('\n', start);
        if (newline == std::string::npos) newline = content.size();
        lines.push_back(content.substr(start, newline - start));
        start = newline + 1;
    }
    return lines;
}

std::vector<std::string> read_lines(const std::string& path) {
    Line_reader reader;
    std::vector<std::string> lines;
    EXPECT_TRUE(reader.open(path));
    std::string_view line;
    while (reader.next_line(line)) lines.emplace_back(line);
    EXPECT_EQ(reader.line_count(), lines.size());
    return lines;
}

}  // namespace

TEST(Line_reader_plain, LinesOfEveryLengthAndAcrossBuffers) {
    // Every line length from 0 to 200 (so a newline at every offset of a
    // scanning step, in the first steps and beyond them), bytes that look
    // like the newline's neighbours, and text many reads long whose lines
    // straddle the read boundaries at changing offsets.
    std::string lengths;
    for (int n = 0; n <= 200; ++n) {
        for (int k = 0; k < n; ++k)
            lengths += static_cast<char>(k % 3 == 0 ? '\x0b' : 'A' + k % 26);
        lengths += '\n';
    }
    std::string big;
    for (unsigned i = 0; big.size() < 300 * 1024; ++i) {
        big += "ATOM  " + std::to_string(i) + std::string(i * 13 % 83, i % 2 ? ' ' : '\r') + "\n";
    }
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"every length", lengths},
        {"every length, last line unterminated", lengths + std::string(37, 'z')},
        {"nul bytes", std::string("\0\0\n\0", 4) + std::string(40, '\0') + "\n"},
        {"many buffers", big},
    };
    Temp_dir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_lines(dir.write("plain.pdb", c.content)), split_lines(c.content));
    }
}
