#ifndef RINGCONF_TESTS_PDB_STDOUT_CAPTURE_H
#define RINGCONF_TESTS_PDB_STDOUT_CAPTURE_H

#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// Collects what is written to std::cout while it lives, and where the stream
// was flushed (the output length at each flush).
class Stdout_capture {
public:
    Stdout_capture() : previous(std::cout.rdbuf(&buffer)) {}
    ~Stdout_capture() { std::cout.rdbuf(previous); }
    Stdout_capture(const Stdout_capture&) = delete;
    Stdout_capture& operator=(const Stdout_capture&) = delete;

    std::string text() const { return buffer.str(); }
    const std::vector<std::size_t>& flushes() const { return buffer.flush_points; }
    void clear() {
        buffer.str("");
        buffer.flush_points.clear();
    }

private:
    struct Recording_buffer : std::stringbuf {
        std::vector<std::size_t> flush_points;
        int sync() override {
            flush_points.push_back(str().size());
            return 0;
        }
    };

    Recording_buffer buffer;
    std::streambuf* previous;
};

}  // namespace testing_support

#endif
