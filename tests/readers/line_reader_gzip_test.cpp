// Reading gzip-compressed files through Line_reader: decoded lines are the
// lines of the plain file, and damaged data end the reading after the last
// complete line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "readers/gzip_source.h"
#include "readers/line_reader.h"
#include "support/child_process.h"
#include "support/gzip_data.h"
#include "support/temp_dir.h"

#include "line_reading.h"

using testing_support::gunzip;
using testing_support::gzip;
using testing_support::gzip_member;
using testing_support::read_all;
using testing_support::read_file;
using testing_support::Reading;
using testing_support::sample_text;
using testing_support::source_dir;
using testing_support::Temp_dir;
using testing_support::zlib_decoded;

namespace {

std::vector<std::string> first_lines(const std::string& content, std::size_t count) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (lines.size() < count) {
        const std::size_t newline = content.find('\n', start);
        lines.push_back(content.substr(start, newline - start));
        start = newline + 1;
    }
    return lines;
}

// Every byte the gzip source hands out of a file whose first `lead` bytes
// the caller reads.
std::string source_decoded(Gzip_source& source, const std::string& path, std::size_t lead = 2) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << path;
    std::vector<char> buffer(std::max<std::size_t>(lead, 4096));
    const ssize_t got = ::read(fd, buffer.data(), lead);
    EXPECT_EQ(got, static_cast<ssize_t>(lead));
    source.start(fd, buffer.data(), lead);
    std::string out;
    while (const std::size_t n = source.read(buffer.data(), buffer.size())) out.append(buffer.data(), n);
    ::close(fd);
    return out;
}

}  // namespace

// A gzip file is read as the same lines as its plain content, through every
// path of the reader: last line without newline, NUL and carriage return
// bytes, overlong lines, data many buffers long, and members that split the
// content anywhere, even inside a line.
TEST(Line_reader_gzip, decoded_lines_match_plain_reading) {
    struct Case {
        const char* name;
        std::string content;
        std::size_t split;  // content split into two members here (npos: one member)
        std::size_t line_limit;
    };
    const std::string big = sample_text(3 * 1024 * 1024);
    const std::vector<Case> cases = {
        {"empty", "", std::string::npos, 64},
        {"no final newline", "ATOM  1\nATOM  2", std::string::npos, 64},
        {"only newlines", "\n\n\n", std::string::npos, 64},
        {"nul and carriage return", std::string("AT\0M\r\n\r\nx\0", 11), std::string::npos, 64},
        {"overlong lines", std::string(300, 'a') + "\nb\n" + std::string(1000, 'c'),
         std::string::npos, 64},
        {"overlong line over buffers", "x\n" + std::string(1100 * 1024, 'y') + "\nz\n",
         std::string::npos, 64 * 1024},
        {"many buffers", big, std::string::npos, 64 * 1024},
        {"members split mid-line", big, big.size() / 2 + 3, 64 * 1024},
        {"members split at newline", "a\nb\n", 2, 64},
        {"empty first member", "a\nb", 0, 64},
        {"empty last member", "a\nb\n", 4, 64},
    };
    Temp_dir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string packed;
        if (c.split == std::string::npos) {
            packed = gzip(c.content);
        } else {
            packed = gzip(c.content.substr(0, c.split)) + gzip(c.content.substr(c.split));
        }
        Line_reader reader(c.line_limit);
        const Reading plain = read_all(reader, dir.write("plain", c.content));
        const Reading decoded = read_all(reader, dir.write("packed.pdb", packed));
        EXPECT_FALSE(decoded.damaged);
        EXPECT_EQ(decoded.lines, plain.lines);
        EXPECT_EQ(decoded.count, plain.lines.size());
    }
}

// Block headers cut by the end of the compressed bytes read so far are
// checked whole, with the bytes read after them: read behind them when the
// input buffer has room (after the first bytes, which the caller reads), or
// after moving them to its front when it is full (it holds 256 KiB). The
// bytes before the header are incompressible, so that they take stored
// blocks and their length sets where the compressed text starts.
TEST(Line_reader_gzip, block_header_cut_by_a_read_is_checked_whole) {
    const std::size_t input_size = 256 * 1024;
    const std::string text = sample_text(100 * 1024);
    struct Case {
        const char* name;
        std::size_t lead;    // bytes read by the caller
        std::size_t header;  // where the text's first block header starts
    };
    const Case cases[] = {
        {"room behind", 32 * 1024, 32 * 1024 - 20},
        {"buffer full", 2, 2 + input_size - 20},
    };
    Temp_dir dir;
    Gzip_source source;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string noise;
        std::uint32_t seed = 12345;
        std::size_t length = c.header;
        testing_support::Gzip_member member{std::string(), 0};
        for (int attempt = 0; attempt < 20 && member.flush_offset != c.header; ++attempt) {
            while (noise.size() < length) {
                seed = seed * 1103515245u + 12345u;
                noise += static_cast<char>(seed >> 24);
            }
            noise.resize(length);
            member = gzip_member(noise + text, length);
            length = length + c.header - member.flush_offset;
        }
        ASSERT_EQ(member.flush_offset, c.header);
        const std::string path = dir.write("packed.pdb", member.bytes);
        EXPECT_EQ(source_decoded(source, path, c.lead), noise + text);
        EXPECT_FALSE(source.damaged());
    }
}

// Damaged gzip data: the complete lines decoded before the fault are handed
// out, a line cut by it is not, and the reader says the data were damaged.
TEST(Line_reader_gzip, damaged_data_end_after_last_complete_line) {
    const std::string text = "HEADER\nATOM  1\nATOM  2\nATOM  3\nATOM  4\nEND";
    // Flushed after the first three lines: those decode from the first
    // flush_offset bytes alone.
    const std::size_t three_lines = text.find("ATOM  3");
    const auto member = gzip_member(text, three_lines);
    const std::string& whole = member.bytes;
    auto with_byte = [](std::string bytes, std::size_t at, char value) {
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t lines;  // complete lines expected
    };
    const std::vector<Case> cases = {
        {"cut after the flush point", whole.substr(0, member.flush_offset + 2), 3},
        {"cut at the flush point", whole.substr(0, member.flush_offset), 3},
        {"cut inside the header", whole.substr(0, 6), 0},
        {"magic only", whole.substr(0, 2), 0},
        {"trailer missing: last line cut", whole.substr(0, whole.size() - 8), 5},
        {"trailer half there", whole.substr(0, whole.size() - 3), 5},
        {"check value wrong", with_byte(whole, whole.size() - 8, ~whole[whole.size() - 8]), 5},
        {"length wrong", with_byte(whole, whole.size() - 1, 1), 5},
        {"bytes after the member", whole + "garbage\n", 5},
        {"zero padding after the member", whole + std::string(512, '\0'), 5},
        {"second member cut", whole + whole.substr(0, 12), 5},
        {"bad compression method", with_byte(whole, 2, 7), 0},
        {"reserved header flag set", with_byte(whole, 3, 0x20), 0},
        {"second member with a reserved flag", whole + with_byte(whole, 3, 0x40), 5},
        {"magic, then text",
         "\x1f\x8b"
         "ATOM  1 not compressed\nATOM  2\n",
         0},
    };
    Temp_dir dir;
    Line_reader reader;
    const std::string plain_path = dir.write("plain.pdb", "ATOM  9\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading result = read_all(reader, dir.write("damaged.pdb", c.bytes));
        EXPECT_TRUE(result.damaged);
        EXPECT_EQ(result.lines, first_lines(text, c.lines));
        EXPECT_EQ(result.count, c.lines);
        // The next file is read afresh.
        const Reading next = read_all(reader, plain_path);
        EXPECT_FALSE(next.damaged);
        EXPECT_EQ(next.lines, std::vector<std::string>{"ATOM  9"});
    }
}

// Faults in the deflate data of a real entry that ISA-L's decoder passes
// over, or counts bytes of, where zlib stops (tests/data/gzip/README.md):
// the reading ends at the line zlib's decoding ends at, whatever file was
// read before, and the gzip source hands out zlib's bytes, to the last.
TEST(Line_reader_gzip, deflate_faults_end_where_zlib_stops) {
    const std::string folder = source_dir() + "/tests/data/gzip/";
    const std::string sound = gunzip(read_file(source_dir() + "/examples/entries/1A8O.pdb.gz"));
    ASSERT_FALSE(sound.empty());
    struct Case {
        const char* file;
        std::size_t lines;  // the complete lines zlib decodes before the fault
    };
    const Case cases[] = {
        {"incomplete_code.pdb.gz", 383},
        {"distance_too_far_back.pdb.gz", 51},
        {"invalid_distance_code.pdb.gz", 252},
    };
    Line_reader reader;
    const std::string entry = source_dir() + "/examples/entries/7DDO.pdb.gz";
    for (const std::string& before : {std::string(), entry}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " after " + before);
            if (!before.empty()) {
                EXPECT_FALSE(read_all(reader, before).damaged);
            }
            const Reading result = read_all(reader, folder + c.file);
            EXPECT_TRUE(result.damaged);
            EXPECT_EQ(result.count, c.lines);
            EXPECT_EQ(result.lines, first_lines(sound, c.lines));
        }
    }
    Gzip_source source;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder + c.file;
        bool complete = true;
        const std::string expected = zlib_decoded(read_file(path), &complete);
        EXPECT_FALSE(complete);
        EXPECT_EQ(source_decoded(source, path), expected);
        EXPECT_TRUE(source.damaged());
    }
}

// An overlong line cut by damaged data is dropped like any other cut line.
TEST(Line_reader_gzip, overlong_line_cut_by_damage_is_dropped) {
    const std::string whole = gzip("ATOM  1\n" + std::string(5000, 'x'));
    Temp_dir dir;
    Line_reader reader(64);
    const Reading result =
        read_all(reader, dir.write("cut.pdb", whole.substr(0, whole.size() - 4)));
    EXPECT_TRUE(result.damaged);
    EXPECT_EQ(result.lines, std::vector<std::string>{"ATOM  1"});
}

// A file cut in the middle of a long compressed stream still yields the
// lines before the cut; where the cut falls inside a line, that line is
// dropped rather than handed out short.
TEST(Line_reader_gzip, truncated_large_file_yields_a_prefix_of_whole_lines) {
    const std::string text = sample_text(2 * 1024 * 1024);
    const std::string whole = gzip(text);
    Temp_dir dir;
    Line_reader reader;
    const Reading result =
        read_all(reader, dir.write("cut.pdb.gz", whole.substr(0, whole.size() / 2)));
    EXPECT_TRUE(result.damaged);
    ASSERT_GT(result.lines.size(), 1000u);
    EXPECT_EQ(result.count, result.lines.size());
    EXPECT_EQ(result.lines, first_lines(text, result.lines.size()));
}

// Only the first two bytes decide: files that are not gzip data are read as
// they are, whatever their name, and are never reported as damaged.
TEST(Line_reader_gzip, other_files_are_read_as_plain) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"first magic byte only", "\x1f", {"\x1f"}},
        {"magic bytes swapped", "\x8b\x1f\n", {"\x8b\x1f"}},
        {"magic after the first byte", " \x1f\x8b\n", {" \x1f\x8b"}},
    };
    Temp_dir dir;
    Line_reader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading result = read_all(reader, dir.write("file.pdb.gz", c.content));
        EXPECT_FALSE(result.damaged);
        EXPECT_EQ(result.lines, c.lines);
    }
}
