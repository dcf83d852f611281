#ifndef RINGCONF_REPORT_DESCRIPTOR_OUTPUT_H
#define RINGCONF_REPORT_DESCRIPTOR_OUTPUT_H

#include <streambuf>
#include <string>
#include <vector>

// A stream buffer that writes to a file descriptor (standard output or
// error) and remembers why the first write failed, so that a full disk, a
// closed descriptor or a reader that went away is never taken for success.
// After a failure nothing more is written. With a buffer size of 0 every
// byte goes out at once; to a terminal every line does.
class Descriptor_output : public std::streambuf {
public:
    Descriptor_output(int fd, std::size_t buffer_size);
    ~Descriptor_output() override;

    // The errno of the first failed write; 0 while none failed.
    int error() const { return failure; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool write_out(const char* data, std::size_t size);
    bool flush_buffer();

    int fd;
    std::vector<char> buffer;
    bool line_buffered;
    int failure = 0;
};

// The message for a failed write to standard output, or nothing when the
// reader went away (a closed pipe ends the run quietly, as SIGPIPE would).
std::string output_error_message(int error);

#endif
