// Decoding gzip data on a second thread: the bytes, the stop point and the
// damage flag are those of the direct decoding, and a file given up early
// stops the thread.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "readers/gzip_source.h"
#include "readers/inflate_ahead.h"
#include "readers/line_reader.h"
#include "support/child_process.h"
#include "support/gzip_data.h"
#include "support/temp_dir.h"

#include "line_reading.h"

using testing_support::gzip;
using testing_support::read_all;
using testing_support::read_file;
using testing_support::Reading;
using testing_support::sample_text;
using testing_support::source_dir;
using testing_support::Temp_dir;

namespace {

struct Decoded {
    std::string bytes;
    bool damaged = false;
};

// Every byte decoded of the file, read in pieces of `piece` bytes, as the
// line reader starts it (its first two bytes read by the caller).
template <class Source>
Decoded decode(Source& source, const std::string& path, std::size_t piece) {
    Decoded result;
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << path;
    char lead[2];
    EXPECT_EQ(::read(fd, lead, 2), 2);
    if constexpr (std::is_same_v<Source, Inflate_ahead>) {
        source.start(fd, lead, 2, true);
    } else {
        source.start(fd, lead, 2);
    }
    std::vector<char> buffer(piece);
    while (const std::size_t n = source.read(buffer.data(), buffer.size())) {
        result.bytes.append(buffer.data(), n);
    }
    result.damaged = source.damaged();
    // Once over, the decoding stays over.
    EXPECT_EQ(source.read(buffer.data(), buffer.size()), 0u);
    if constexpr (std::is_same_v<Source, Inflate_ahead>) source.stop();
    ::close(fd);
    return result;
}

}  // namespace

// Sound, cut, damaged and multi-member files, one after another through one
// thread kept from file to file: the same bytes and damage flag as the direct
// decoding, whatever the size of the reads, and the same lines through the
// line reader.
TEST(Inflate_ahead, gives_the_direct_decoding) {
    const std::string big = sample_text(3 * 1024 * 1024);
    const std::string whole = gzip(big);
    std::string flipped = whole;
    flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x20);
    const std::string folder = source_dir() + "/tests/data/gzip/";
    Temp_dir dir;
    struct Case {
        const char* name;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"empty content", dir.write("empty.gz", gzip(""))},
        {"sound, many slots", dir.write("big.gz", whole)},
        {"members split mid-line",
         dir.write("members.gz", gzip(big.substr(0, big.size() / 2 + 3)) +
                                     gzip(big.substr(big.size() / 2 + 3)))},
        {"cut in the middle", dir.write("cut.gz", whole.substr(0, whole.size() / 2))},
        {"cut in the header", dir.write("cut_header.gz", whole.substr(0, 5))},
        {"flipped byte", dir.write("flipped.gz", flipped)},
        {"garbage after the member", dir.write("garbage.gz", whole + "garbage")},
        {"incomplete code", folder + "incomplete_code.pdb.gz"},
        {"distance too far back", folder + "distance_too_far_back.pdb.gz"},
        {"invalid distance code", folder + "invalid_distance_code.pdb.gz"},
        {"entry", source_dir() + "/examples/entries/1A8O.pdb.gz"},
    };
    Inflate_ahead ahead;
    ahead.allow_thread(true);
    Gzip_source direct;
    Line_reader threaded_lines;
    threaded_lines.inflate_ahead(true);
    Line_reader direct_lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded expected = decode(direct, c.path, 32 * 1024);
        for (const std::size_t piece : {std::size_t{1000}, std::size_t{32 * 1024},
                                        std::size_t{100 * 1024}}) {
            SCOPED_TRACE(piece);
            const Decoded got = decode(ahead, c.path, piece);
            EXPECT_EQ(got.bytes.size(), expected.bytes.size());
            EXPECT_TRUE(got.bytes == expected.bytes);
            EXPECT_EQ(got.damaged, expected.damaged);
        }
        const Reading expected_lines = read_all(direct_lines, c.path);
        const Reading got_lines = read_all(threaded_lines, c.path);
        EXPECT_TRUE(got_lines.lines == expected_lines.lines);
        EXPECT_EQ(got_lines.count, got_lines.lines.size());
        EXPECT_EQ(got_lines.damaged, expected_lines.damaged);
    }
}

// A file given up after its first line, or before any, with the ring full
// and the thread waiting for room: the next file reads in full, and
// destroying the reader mid-file ends the thread (a hang fails the test by
// its time limit).
TEST(Inflate_ahead, file_given_up_early_stops_the_decoding) {
    Temp_dir dir;
    const std::string big_text = sample_text(4 * 1024 * 1024);
    const std::string big = dir.write("big.gz", gzip(big_text));
    const std::string small = dir.write("small.gz", gzip("ATOM  1\nATOM  2\n"));
    std::string_view line;
    {
        Line_reader reader;
        reader.inflate_ahead(true);
        for (int round = 0; round < 20; ++round) {
            ASSERT_TRUE(reader.open(big));
            if (round % 2 == 0) {
                ASSERT_TRUE(reader.next_line(line));
                EXPECT_EQ(line, big_text.substr(0, big_text.find('\n')));
            }
            // Reopening gives the file up; so does opening another one.
            const Reading rest = read_all(reader, small);
            EXPECT_EQ(rest.lines, (std::vector<std::string>{"ATOM  1", "ATOM  2"}));
            EXPECT_FALSE(rest.damaged);
            EXPECT_EQ(rest.count, 2u);
        }
        ASSERT_TRUE(reader.open(big));
        ASSERT_TRUE(reader.next_line(line));
    }
    {
        std::optional<Inflate_ahead> ahead(std::in_place);
        ahead->allow_thread(true);
        const int fd = ::open(big.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        char lead[2];
        ASSERT_EQ(::read(fd, lead, 2), 2);
        ahead->start(fd, lead, 2, true);
        char byte;
        EXPECT_EQ(ahead->read(&byte, 1), 1u);
        // Destroyed mid-file without a stop: the thread ends before the
        // descriptor is closed.
        ahead.reset();
        ::close(fd);
    }
}
